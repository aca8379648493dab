// TREETOOLS_SANITIZED is 1 in the build with AddressSanitizer, whose run-time reserves more
// address space than any memory limit lets through: tests that set one skip themselves there.
#pragma once

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TREETOOLS_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TREETOOLS_SANITIZED 1
#endif
