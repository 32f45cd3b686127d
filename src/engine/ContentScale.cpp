#include "engine/ContentScale.h"

#include "engine/Director.h"

namespace engine {

float contentScaleFactor() {
  // No director yet (tools, early start-up): one pixel per point.
  Director* d = Director::currentOrNull();
  float s = d ? d->getContentScaleFactor() : 1.0f;
  return s > 0 ? s : 1.0f;
}

}  // namespace engine
