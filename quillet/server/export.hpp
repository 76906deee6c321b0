#pragma once
// Names that leave the plug-in: the server entry, the handlers and the label
// operator entry, each under its own plain name.
#define QUILLET_EXPORT extern "C" __attribute__((visibility("default")))
