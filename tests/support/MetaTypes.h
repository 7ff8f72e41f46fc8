#pragma once

#include <QMetaType>
#include <optional>

// Test data types used by more than one test file; declared once so that
// files compiled together do not declare them twice.
Q_DECLARE_METATYPE(std::optional<int>)
