/*
 * Runs a shell command to its end with both output streams sent to scratch files, then reads them
 * back as answers and log. A headless run first writes its commands to a script file and goes the
 * same way.
 */
#include "ProgramRun.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

ProgramRun ProgramRun::command(const std::string& shellCommand) {
    ScratchFolder dir;
    std::string cmd = shellCommand + " >" + dir.file("out") + " 2>" + dir.file("err");
    int status = std::system(cmd.c_str());
    ProgramRun run;
    // An end that is no normal exit, such as by a signal, gives -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream out(readAll(dir.file("out")));
    for (std::string line; std::getline(out, line);) {
        // A line that is not JSON becomes a discarded value, so answers still match lines by
        // index.
        run.answers.push_back(nlohmann::json::parse(line, nullptr, false));
    }
    run.log = readAll(dir.file("err"));
    return run;
}

ProgramRun ProgramRun::headless(const std::vector<std::string>& commands,
                                const std::vector<std::string>& extraArgs) {
    ScratchFolder dir;
    std::ofstream script(dir.file("script"));
    for (const auto& c : commands) script << c << "\n";
    script.close();
    std::string cmd = std::string(ZPCAT_EXE) + " --headless --test-stage --seed 7 --data-dir " +
                      dir.file("data") + " --script " + dir.file("script");
    for (const auto& a : extraArgs) cmd += " " + a;
    return command(cmd);
}
