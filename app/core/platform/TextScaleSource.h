#pragma once

namespace quoven {

// The system's text size setting as a factor of the normal size (Windows:
// "Make text bigger"; Linux: the desktop's text scaling factor). The host
// registers one reader; without one text keeps its normal size.
class TextScaleSource
{
public:
    virtual ~TextScaleSource() = default;
    // 1.0 when the system does not say.
    virtual double textScaleFactor() const = 0;
};

}  // namespace quoven
