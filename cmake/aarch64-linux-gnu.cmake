# Cross build for arm64 on an amd64 Debian machine with Debian's cross
# compiler (g++-aarch64-linux-gnu) and, after dpkg --add-architecture
# arm64, libgtest-dev:arm64 and libregina3:arm64 (libregina3-dev:arm64
# cannot be installed beside the cross compiler; the machine's
# libregina3-dev gives the header):
#   cmake -S . -B build -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
#       -DREGINA_LIBRARY=/usr/lib/aarch64-linux-gnu/libregina.so.3
# The tests then run where arm64 programs run (an arm64 machine, or an
# arm64 root under qemu-user), with the build tree at the same path.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Only arm64 libraries and headers are found; programs are the machine's.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

# The test programs cannot list their tests on the build machine: they
# list them when CTest runs, where they can run.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
