#pragma once

#include <string>

namespace TavikUtils::FileUtils {

// The gaps are kinds that other systems have.
enum PathType : int {
    kPathTypeApplications = 0,
    kPathTypeSharedAppSupport = 2,
    kPathTypeLocalAppSupport = 3,
    kPathTypeUserHome = 9,
    kPathTypeConsoleUserDocuments = 10,
    kPathTypeConsoleUserAppSupport = 12,
    kPathTypeSharedUserData = 13,
    kPathTypeTemp = 15,
    kPathTypeRunningApp = 16,
    kPathTypeRunningAppParent = 17,
    kPathTypeVeltoAppSupport = 18,
    kPathTypeConsoleUserVeltoAppSupport = 19,
    kPathTypeVeltoSharedUserData = 20,
    kPathTypeTavikAppSupport = 21,
    kPathTypeConsoleUserTavikAppSupport = 22,
    kPathTypeTavikSharedUserData = 23,
    kPathTypePlovikUtilities = 24,
    kPathTypeQuarnAppSupport = 25,
    kPathTypeConsoleUserQuarnAppSupport = 26,
    kPathTypeZoltRefs = 27,
    kPathTypeHLNRefs = 28,
    kPathTypeHessel = 29,
    kPathTypeZephyraUtilities = 30,
    kPathTypePreferences = 31,
    kPathTypeUserLogs = 32,
};

// Looks the folder up afresh. A missing system or user folder is created, the product's own folders below it are not.
// The console user is the user who runs the process. False, with `path` unchanged, for an unknown kind or a folder
// that cannot be created.
bool GetDirectoryPath(PathType type, std::string& path);

}  // namespace TavikUtils::FileUtils
