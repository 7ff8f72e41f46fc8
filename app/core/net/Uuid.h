#pragma once

#include <QString>

class QRandomGenerator;

namespace quoven {

// A random version-4 UUID in lower-case 8-4-4-4-12 form. The bytes come from
// `random`, by default the system's cryptographically secure generator.
QString newUuidV4(QRandomGenerator *random = nullptr);

}  // namespace quoven
