#pragma once
// Tells the player, once per run, that progress cannot be saved: when the
// settings store could not be opened for writing at start (a read-only data
// folder, a full disk) and when a write fails during play. The game goes on
// with the values it holds; only their saving is lost, and the player knows.
#include <string>

class SaveWatch {
 public:
  SaveWatch() = delete;

  // Installs the store's failure hook and raises the alert now when the
  // store already cannot save. Called once the first scene runs.
  static void start();
  // Removes the hook (the delegate's end).
  static void stop();
  // The alert's text for a reason.
  static std::string message(const std::string& why);
  static bool alertShownThisRun();

 private:
  static void showOnce(const std::string& why);
};
