// calc-replay's output is compared byte for byte with other systems', and
// its input may hold any byte: standard input and output carry bytes as they
// are, with no line-end translation and no end-of-file character (Windows'
// text mode has both). POSIX streams are binary already.
#pragma once

void UseBinaryStandardStreams();
