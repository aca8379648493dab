// The floor for one interpreter start: a static program that does nothing.
int main() {
  return 0;
}
