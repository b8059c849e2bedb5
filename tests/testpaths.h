#pragma once
// Paths the build compiles into the tests, so that a test binary runs on its own as well as
// under CTest. An environment variable of the same name overrides each.
#include <QString>

inline QString TestPath(const char *variable, const char *compiledIn)
{
    const QString fromEnvironment = qEnvironmentVariable(variable);
    return fromEnvironment.isEmpty() ? QString::fromUtf8(compiledIn) : fromEnvironment;
}

#ifdef MORSEVIB_SOURCE_DIR
inline QString SourceDir() { return TestPath("MORSEVIB_SOURCE_DIR", MORSEVIB_SOURCE_DIR); }
#endif
#ifdef MORSEVIB_EXE
inline QString ProgramPath() { return TestPath("MORSEVIB_EXE", MORSEVIB_EXE); }
#endif
#ifdef MORSEVIB_LEVELS_EXE
inline QString LevelsProgramPath() { return TestPath("MORSEVIB_LEVELS_EXE", MORSEVIB_LEVELS_EXE); }
#endif
