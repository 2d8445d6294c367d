// The proof that the /proc the switch list reads is ours.
//
// /proc is ours when it belongs to the caller's pid namespace. In a pid
// namespace whose /proc is still its parent's (unshare -p without a new
// /proc), every number there names a process of the other namespace.
// Its "self" tells: NSpid lists the caller's pid in each namespace from
// the one /proc belongs to down to the caller's own, so one number, this
// pid, means ours. A pid may be the same number in both namespaces, so
// "Pid" alone would not do, and a status without NSpid (kernels before
// 4.1) proves nothing. The field may lie past any fixed head of the file
// (a long Groups line before it), so the file is read until it is found.
#pragma once

namespace plat {

bool ProcIsOurs();

}  // namespace plat
