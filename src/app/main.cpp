// Entry point of the `ironvale` executable.
#include <cstdio>

int main() {
    std::puts("ironvale");
    return 0;
}
