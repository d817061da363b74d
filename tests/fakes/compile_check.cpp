/*
 * Builds a fake platform and exits with 0 unless its app already reports itself terminated.
 */
#include "fakes/fake_platform.h"
int main() {
  quillop::fakes::FakePlatform p;
  return p.app.Terminated() ? 1 : 0;
}
