/*
 * Switches all three standard streams to binary, standard error included.
 */
#include "binary_streams.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

void UseBinaryStandardStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}
