// One process's entry of /proc as the switch list reads it: its title, or
// why it is left out of the list, or that the list fails with it.
//
// A process that has gone (ENOENT, ESRCH) is left out, and so is one that
// a /proc mounted to hide processes hides (EPERM); any other failure to
// read its entry fails the whole query, since a list that silently lacks
// processes is no list. What has no command line is looked up in
// /proc/PID/stat: kernel threads, zombies and processes exiting are left
// out, and a process that emptied its own argument range, or whose main
// thread ended while others run on, is listed as ps shows it, "[comm]"
// ("[comm] <defunct>").
#pragma once

#include <cstddef>
#include <cstdint>

#include "descriptor.h"

namespace plat {

enum class Title { Shown, LeftOut, Failed };

// The open /proc of one query. A /proc mounted with hidepid=1 (systemd's
// ProtectProc=noaccess) lists every pid but refuses the files of other
// users' processes with EPERM: the kernel hides them from this user, and
// ps leaves them out as well. Only there is an EPERM a process hidden,
// and never for the caller's own entry, which no /proc hides from it: a
// filter or a security module that answers EPERM fails the list, as
// EACCES does. Whether /proc hides, and whether the caller's own entry
// opens, is asked at the first EPERM, once.
struct OpenProcDir {
    Descriptor fd;
    enum { kUnknown, kHides, kShowsAll } hiding = kUnknown;

    bool Hides();
    // Whether a process whose file would not open is left out of the list
    // (else the list fails).
    bool LeftOutAtOpen(std::uint32_t pid, int error);
};

// The title of process pid, at most titleField - 1 bytes and
// zero-terminated; pidText is the name of its directory.
Title ReadTitle(OpenProcDir &proc, std::uint32_t pid, const char *pidText, char *title,
                std::size_t titleField);

}  // namespace plat
