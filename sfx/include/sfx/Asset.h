#pragma once

#include "sfx/AssetDescriptor.h"

#include <vector>

namespace vell {

// One loaded asset: its description and its file's bytes.
class Asset {
public:
    Asset(AssetDescriptor descriptor, std::vector<unsigned char> bytes)
        : descriptor_(std::move(descriptor)), bytes_(std::move(bytes))
    {
    }

    const AssetDescriptor& Descriptor() const { return descriptor_; }
    const std::vector<unsigned char>& Bytes() const { return bytes_; }

private:
    AssetDescriptor descriptor_;
    std::vector<unsigned char> bytes_;
};

} // namespace vell
