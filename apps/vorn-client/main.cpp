// The game client's entry. The engine layer drives everything from here once
// it exists; until then this only proves the build links and starts.
#include <cstdio>

int main() {
  std::puts("vorn-client: started and stopped (no engine loop yet)");
  return 0;
}
