/*
 * Defines the lock's virtual destructor out of line, anchoring its vtable here.
 */
#include "package/pkg_mutex.h"

namespace pkg {

PkgMutualExclusion::~PkgMutualExclusion() = default;

}  // namespace pkg
