/*
 * Parses the command line, then runs the app unless parsing yields an exit code.
 */
#include "app/app.h"
#include "app/options.h"

int main(int argc, char** argv) {
    app::Options options;
    if (auto code = app::parse_options(argc, argv, options)) return *code;
    return app::run(options);
}
