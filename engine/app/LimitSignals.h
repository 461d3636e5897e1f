#pragma once

// SIGPIPE and SIGXFSZ ignored: a write into a closed pipe (the report, the log) or past the file-size
// limit then fails with EPIPE or EFBIG like any other failed write, which the writer reports, instead of
// killing the game. Install before anything is written.
class LimitSignals {
public:
    static void Ignore();
};
