/*
 * Gives the file-system interfaces and the policy interface their out-of-line virtual destructors.
 */
#include "package/pkg_file_system.h"

#include "package/pkg_policy.h"

namespace pkg {

IPkgFSFileName::~IPkgFSFileName() = default;
IPkgFSFileCommon::~IPkgFSFileCommon() = default;
IPkgFSFile::~IPkgFSFile() = default;
IPkgFileSystem::~IPkgFileSystem() = default;
IPkgPolicy::~IPkgPolicy() = default;

}  // namespace pkg
