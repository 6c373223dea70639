/* Prints the twelve-character CPUID vendor string of the machine that
 * configures the build, exactly as the registers hold it (some vendors pad
 * theirs with spaces), and nothing else. */
#include <cpuid.h>
#include <stdio.h>
#include <string.h>

int main(void) {
  unsigned a, b, c, d;
  char vendor[13];
  if (!__get_cpuid(0, &a, &b, &c, &d)) return 1;
  memcpy(vendor, &b, 4);
  memcpy(vendor + 4, &d, 4);
  memcpy(vendor + 8, &c, 4);
  vendor[12] = '\0';
  fputs(vendor, stdout);
  return 0;
}
