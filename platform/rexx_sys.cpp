#include "rexx_sys.h"

namespace plat {
namespace {

constexpr RexxCalls kRealRexx = {RexxVariablePool, RexxStart};
RexxCalls gRexx = kRealRexx;

}  // namespace

RexxCalls &Rexx() { return gRexx; }
void ResetRexx() { gRexx = kRealRexx; }

}  // namespace plat
