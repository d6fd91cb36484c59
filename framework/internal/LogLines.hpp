#pragma once
// The line numbers that the library's log entries carry. They are fixed positions of the entries,
// part of what a reader of the log sees, and not the lines of these sources: moving or editing the
// code that writes an entry leaves its number as it is.
namespace alm::logLines {

// A lookup whose service is installed but cannot be fetched from the framework (FATAL).
inline constexpr int kGetService = 150;
inline constexpr int kGetServiceByType = 218;
inline constexpr int kGetServiceByTaskType = 251;

// The installation of the service bundles (DEBUG): the folder, then the number of bundles.
inline constexpr int kInstallingBundles = 90;
inline constexpr int kParsingBundles = 97;
// A manifest component whose metadata cannot be read (ERROR); the entry names no function either.
inline constexpr int kMetaDataError = 0;

// A service whose activation threw (FATAL): an exception with its text, then any other.
inline constexpr int kActivationError = 35;
inline constexpr int kActivationUnknownError = 39;

}  // namespace alm::logLines
