/*
 * Does nothing, since the standard streams here need no change of mode.
 */
#include "binary_streams.h"

void UseBinaryStandardStreams() {}
