/* A C caller of the installed library: creates, configures, reads back and
 * frees a descriptor through the public header alone. */
#include <dfti.h>
#include <stdio.h>
#include <string.h>

static int failures = 0;

static void check(int64_t got, int64_t expected, const char* what) {
  if (got != expected) {
    printf("%s: got %lld, expected %lld\n", what, (long long)got, (long long)expected);
    ++failures;
  }
}

int main(void) {
  dfti_descriptor* d = NULL;
  int32_t placement = 0, format = 0;
  int64_t strides[2] = {0, 0};
  const int64_t new_strides[2] = {0, 2};
  char label[10];
  char version[198];

  check(dfti_get_value(NULL, DFTI_LIBRARY_VERSION, version), ZEB_DFT_SUCCESS, "version");
  check(strncmp(version, "Zolta(R)", 8), 0, "version text");
  check(dfti_create_descriptor_1d_double(&d, DFTI_REAL, (int64_t)6), ZEB_DFT_SUCCESS, "create");
  check(dfti_set_value(d, DFTI_PLACEMENT, (int32_t)DFTI_NOT_INPLACE), ZEB_DFT_SUCCESS, "placement");
  check(dfti_set_value(d, DFTI_CONJUGATE_EVEN_STORAGE, (int32_t)DFTI_COMPLEX_COMPLEX), ZEB_DFT_SUCCESS,
        "storage");
  check(dfti_set_value(d, DFTI_BACKWARD_SCALE_FACTOR, 1.0 / 6.0), ZEB_DFT_SUCCESS, "scale");
  check(dfti_set_value(d, DFTI_OUTPUT_STRIDE_ARRAY, new_strides), ZEB_DFT_SUCCESS, "strides");
  check(dfti_set_value(d, DFTI_DESCRIPTOR_LABEL, "c caller"), ZEB_DFT_SUCCESS, "label");
  check(dfti_set_value(d, DFTI_PLACEMENT, (int32_t)45), ZEB_DFT_INCONSISTENT_CONFIGURATION, "bad placement");
  check(dfti_get_value(d, DFTI_PLACEMENT, &placement), ZEB_DFT_SUCCESS, "get placement");
  check(placement, DFTI_NOT_INPLACE, "placement value");
  check(dfti_get_value(d, DFTI_PACKING_FORMAT, &format), ZEB_DFT_SUCCESS, "get format");
  check(format, DFTI_PACKING_CONJUGATE_EVEN, "format value");
  check(dfti_get_value(d, DFTI_OUTPUT_STRIDE_ARRAY, strides), ZEB_DFT_SUCCESS, "get strides");
  check(strides[1], 2, "stride value");
  check(dfti_get_value(d, DFTI_DESCRIPTOR_LABEL, label), ZEB_DFT_SUCCESS, "get label");
  check(strcmp(label, "c caller"), 0, "label value");
  check(dfti_free_descriptor(&d), ZEB_DFT_SUCCESS, "free");
  check(d == NULL, 1, "handle cleared");
  printf("%s\n", failures ? "FAILED" : "passed");
  return failures ? 1 : 0;
}
