#include <cstdio>

int main() {
  std::puts("tesselin");
  return 0;
}
