// The fakes' state, apart from the services so that the tests of the real
// platform can link the fake heap (fake_heap.cpp) without them.
#include "fake_os2.h"

namespace fake {

// Constructed on first use: programs script it from static initialisers.
State &S() {
    static State state;
    return state;
}
void Reset() { S() = State{}; }

}  // namespace fake
