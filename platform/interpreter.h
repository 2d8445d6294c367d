// The interpreter's start, for REXXSAA: looked up in the process as the
// other entries of rexx_iface.h are (interpreter.cpp).
#pragma once

#include "rexx_iface.h"

namespace plat {

// The interpreter's RexxStart; kRexxStartFailure where the process holds
// no interpreter.
APIRET InterpreterStart(LONG argc, PRXSTRING argv, PCSZ name, PRXSTRING instore, PCSZ envname,
                        LONG calltype, PRXSYSEXIT exits, PSHORT retcode, PRXSTRING result);

// The initial environment that sends a macro's commands to the system's
// shell: null where the interpreter's own default does (ooRexx: sh), else
// SYSTEM, the name Regina's regina program starts a macro in (ooRexx
// knows it too).
PCSZ ShellEnvironment();

}  // namespace plat
