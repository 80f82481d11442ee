#pragma once

// This product with its OSC input and output switched on, which the shipped product
// leaves off.
#include "ObservedProduct.h"

class OscTestProduct : public ObservedProduct {
public:
    OscTestProduct() { oscEnabled = true; }
};
