#pragma once
// Tests: every service back to a fresh local one, and an empty call log.
namespace services {

class ServiceRegistry {
 public:
  // Fresh local services (each reads the current data folder when next used).
  static void resetAll();
};

}  // namespace services
