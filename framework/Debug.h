#pragma once
// The framework's stand-in for the engine's debug-log class: the property
// accessors reach the engine's settings, every logging, assertion, break and
// drawing call does nothing, so code written against the usual calls is
// silent. Its first use switches the engine logger and the developer
// console off.

class Debug {
 public:
  // The engine logger as the facade exposes it.
  struct Logger {
    bool logEnabled() const;
    void SetLogEnabled(bool enabled) const;
  };

  static Logger logger();
  static Logger unityLogger() { return logger(); }
  static bool developerConsoleEnabled();
  static void SetDeveloperConsoleEnabled(bool enabled);
  static bool developerConsoleVisible();
  static void SetDeveloperConsoleVisible(bool visible);
  static bool isDebugBuild();

  template <class... A>
  static void Assert(A&&...) { EnsureInitialized(); }
  template <class... A>
  static void AssertFormat(A&&...) { EnsureInitialized(); }
  static void Break() { EnsureInitialized(); }
  static void ClearDeveloperConsole() { EnsureInitialized(); }
  static void DebugBreak() { EnsureInitialized(); }
  template <class... A>
  static void DrawLine(A&&...) { EnsureInitialized(); }
  template <class... A>
  static void DrawRay(A&&...) { EnsureInitialized(); }
  template <class... A>
  static void Log(A&&...) { EnsureInitialized(); }
  template <class... A>
  static void LogAssertion(A&&...) { EnsureInitialized(); }
  template <class... A>
  static void LogAssertionFormat(A&&...) { EnsureInitialized(); }
  template <class... A>
  static void LogError(A&&...) { EnsureInitialized(); }
  template <class... A>
  static void LogErrorFormat(A&&...) { EnsureInitialized(); }
  template <class... A>
  static void LogException(A&&...) { EnsureInitialized(); }
  template <class... A>
  static void LogFormat(A&&...) { EnsureInitialized(); }
  template <class... A>
  static void LogWarning(A&&...) { EnsureInitialized(); }
  template <class... A>
  static void LogWarningFormat(A&&...) { EnsureInitialized(); }

  // The facade's first-use set-up runs again after this (tests).
  static void ResetForTests();

 private:
  static void EnsureInitialized();
};
