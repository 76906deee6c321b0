#pragma once
// Every name the platform library offers to the host and the plug-in is
// exported explicitly; everything else stays hidden.
#define PLATFORM_API __attribute__((visibility("default")))
