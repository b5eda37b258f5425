// Every fuzz target starts the same way: the engine's printing goes to /dev/null,
// so the fuzzer's own report stays readable.
#include <cstdio>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!std::freopen("/dev/null", "w", stdout)) std::perror("freopen");
    return 0;
}
