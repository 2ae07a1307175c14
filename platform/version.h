#pragma once
// The version both programs show. The numbers come from the project's VERSION in the top-level
// CMakeLists.txt (MARBELLO_VERSION_MAJOR and _MINOR, set for every target): change it there only.
#include <QString>

namespace platform {

// "Ver. 23.00": the major version, a point and the minor version in two digits.
QString versionText(int major = MARBELLO_VERSION_MAJOR, int minor = MARBELLO_VERSION_MINOR);

} // namespace platform
