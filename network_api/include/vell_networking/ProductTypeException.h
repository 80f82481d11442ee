#pragma once

#include <exception>
#include <string>

namespace vell_download {

// The show belongs to another product than the one expected; the text is that product's.
class ProductTypeException : public std::exception {
public:
    explicit ProductTypeException(const std::string& text);
    ProductTypeException(const ProductTypeException&) = default;
    const char* what() const noexcept override;

private:
    std::string text;
};

} // namespace vell_download
