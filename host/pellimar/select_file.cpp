#include "host/pellimar_hooks.hpp"

// The host's open-file dialogs carry its flags and no hook of their own.
extern "C" void GetKorvaneSelectFileBits(DWORD* flags, void** hook) {
  if (flags != nullptr) *flags |= pellimar::kKorvaneSelectFileFlags;
  if (hook != nullptr) *hook = nullptr;
}
