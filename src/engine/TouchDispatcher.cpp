/*
 * Turns batches of touch points into lasting Touch objects and walks them through the targeted
 * handlers, then the standard ones. A batch first updates the table of touches that are down, then
 * the handlers are called with locked_ set. While it is set, changes to the handler lists are
 * queued in pending_ and applied in order once the calls are over. The removed flag works at once,
 * so a handler dropped halfway gets no further call.
 */
#include "engine/TouchDispatcher.h"

#include <algorithm>
#include <chrono>

#include "engine/Director.h"
#include "platform/Assert.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Log.h"

namespace engine {
namespace {
double nowSeconds() {
  auto t = platform::Clock::shared().monotonicNow().time_since_epoch();
  return std::chrono::duration<double>(t).count();
}
}  // namespace

TouchDelegate::~TouchDelegate() {
  // A delegate may outlive the director; then there is no dispatcher left to tell.
  if (Director* d = Director::currentOrNull()) d->getTouchDispatcher().forgetDelegate(this);
}

TouchDispatcher& TouchDispatcher::sharedDispatcher() { return Director::sharedDirector().getTouchDispatcher(); }

TouchDispatcher::TouchDispatcher() = default;
TouchDispatcher::~TouchDispatcher() = default;

void TouchDispatcher::insertHandler(std::shared_ptr<Handler> h) {
  auto& list = h->targeted ? targeted_ : standard_;
  // Before the first of equal or higher priority: the newest of a priority first.
  auto it = std::find_if(list.begin(), list.end(),
                         [&h](const std::shared_ptr<Handler>& x) { return !x->removed && x->priority >= h->priority; });
  // With priorities -128, 0 and 5 in the list, a new 0 goes in at index 1, ahead of the old 0.
  // When no entry matches, the handler goes last.
  list.insert(it, std::move(h));
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches) {
  addHandler(Handler{delegate, priority, true, swallowsTouches, false, {}});
}

void TouchDispatcher::addStandardDelegate(TouchDelegate* delegate, int priority) {
  addHandler(Handler{delegate, priority, false, false, false, {}});
}

void TouchDispatcher::addHandler(Handler handler) {
  TouchDelegate* delegate = handler.delegate;
  if (!delegate) return;
  auto h = std::make_shared<Handler>(std::move(handler));
  if (locked_) {
    // Duplicates are not checked here: flushPending skips an add whose delegate is in a list by
    // then.
    pending_.push_back({true, std::move(h), delegate});
    return;
  }
  if (hasDelegate(delegate)) {
    QUIMBLE_ASSERT(false, "a touch handler added twice");
    platform::logWarning("TouchDispatcher: the handler was already added");
    return;
  }
  insertHandler(std::move(h));
}

void TouchDispatcher::eraseDelegate(TouchDelegate* delegate) {
  auto gone = [delegate](const std::shared_ptr<Handler>& h) { return h->delegate == delegate; };
  std::erase_if(targeted_, gone);
  std::erase_if(standard_, gone);
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
  if (!delegate) return;
  if (!locked_) {
    eraseDelegate(delegate);
    return;
  }
  // Nothing more for it in this dispatch; the lists change after it.
  for (auto* list : {&targeted_, &standard_})
    for (auto& h : *list)
      if (h->delegate == delegate) h->removed = true;
  // Queued even when no list holds the delegate, so that an add queued earlier in the same
  // dispatch is undone. Add, remove, add leaves one handler.
  pending_.push_back({false, nullptr, delegate});
}

void TouchDispatcher::forgetDelegate(TouchDelegate* delegate) {
  for (auto* list : {&targeted_, &standard_})
    for (auto& h : *list)
      if (h->delegate == delegate) h->removed = true;
  // Queued adds must go, as they would put a dangling pointer into the lists. Queued removals may
  // stay, since they only compare the pointer.
  std::erase_if(pending_, [delegate](const PendingOp& op) { return op.add && op.delegate == delegate; });
  if (!locked_) eraseDelegate(delegate);
  else pending_.push_back({false, nullptr, delegate});
}

void TouchDispatcher::removeAllDelegates() {
  if (!locked_) {
    targeted_.clear();
    standard_.clear();
    pending_.clear();
    return;
  }
  for (auto* list : {&targeted_, &standard_})
    for (auto& h : *list) {
      h->removed = true;
      pending_.push_back({false, nullptr, h->delegate});
    }
  // Only the adds queued so far are dropped. One made after this call, in the same dispatch, lands
  // behind the removals and takes effect.
  std::erase_if(pending_, [](const PendingOp& op) { return op.add; });
}

void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate) {
  for (auto* list : {&targeted_, &standard_}) {
    auto it = std::find_if(list->begin(), list->end(), [delegate](const std::shared_ptr<Handler>& h) {
      return h->delegate == delegate && !h->removed;
    });
    if (it == list->end()) continue;
    // This reference keeps the handler alive between the erase and the new insert below.
    auto h = *it;
    if (locked_) {
      h->removed = true;
      // The copy takes the ids claimed so far with it, so touches already held keep reaching the
      // delegate at its new priority.
      auto copy = std::make_shared<Handler>(*h);
      copy->removed = false;
      copy->priority = priority;
      // The removal has to come before the add: eraseDelegate matches by delegate and would take
      // the new copy out as well.
      pending_.push_back({false, nullptr, delegate});
      pending_.push_back({true, copy, delegate});
    } else {
      list->erase(it);
      h->priority = priority;
      insertHandler(h);
    }
    return;
  }
}

// Answers for the lists as they will stand after the flush, so a delegate removed during the
// running dispatch already counts as absent.
bool TouchDispatcher::hasDelegate(TouchDelegate* delegate) const {
  for (auto it = pending_.rbegin(); it != pending_.rend(); ++it)
    if (it->delegate == delegate) return it->add;  // the last pending change decides
  for (auto* list : {&targeted_, &standard_})
    for (auto& h : *list)
      if (h->delegate == delegate && !h->removed) return true;
  return false;
}

void TouchDispatcher::flushPending() {
  auto ops = std::move(pending_);
  pending_.clear();
  for (auto& op : ops) {
    if (op.add) {
      bool present = false;
      for (auto* list : {&targeted_, &standard_})
        for (auto& h : *list)
          if (h->delegate == op.delegate && !h->removed) present = true;
      // Of two adds of one delegate queued in a row, the first wins.
      if (!present) insertHandler(op.handler);
    } else {
      eraseDelegate(op.delegate);
    }
  }
  auto dead = [](const std::shared_ptr<Handler>& h) { return h->removed; };
  std::erase_if(targeted_, dead);
  std::erase_if(standard_, dead);
}

void TouchDispatcher::handleTouches(TouchPhase phase, const std::vector<TouchPoint>& touches) {
  // Only a bug hands touches in from a handler: the platform's come between handlers.
  QUIMBLE_ASSERT(!locked_, "touches handed in from inside a touch handler");
  // A nested dispatch would clear locked_ and flush the queue while the outer one is still calling
  // handlers.
  if (locked_) {
    platform::logError("TouchDispatcher: touches handed in from inside a touch handler were dropped");
    return;
  }
  dispatch(phase, touches);
}

void TouchDispatcher::dispatch(Phase phase, const std::vector<TouchPoint>& inputs) {
  const float viewHeight = platform::Device::current().screenHeightPoints();
  const double now = nowSeconds();
  std::vector<std::shared_ptr<Touch>> touches;

  if (phase == Phase::Began) {
    // A finger id still down from before: that touch ends as cancelled first.
    std::vector<TouchPoint> stale;
    for (auto& in : inputs)
      if (touches_.count(in.id)) stale.push_back(in);
    if (!stale.empty()) {
      platform::logWarning("TouchDispatcher: touch-down of a finger already down; the old touch is cancelled");
      // This inner call finishes before the new touches are entered: it takes the old ones out of
      // touches_ and flushes the queue, so the Began below starts clean.
      dispatch(Phase::Cancelled, stale);
    }
    // A touch that lands while events are off is not recorded, so its moves and lift are skipped
    // even if events come back on in between.
    if (!dispatchEvents_) return;
    for (auto& in : inputs) {
      auto touch = std::make_shared<Touch>(in.id, Vec2{in.x, in.y}, viewHeight, in.tapCount, now);
      touches_[in.id] = touch;
      touches.push_back(touch);
    }
  } else {
    for (auto& in : inputs) {
      auto found = touches_.find(in.id);
      if (found == touches_.end()) continue;  // began while events were off, or never
      // The old position becomes the previous one, so the delta covers one event: from (10, 20) to
      // (13, 24) it is (3, 4).
      found->second->moveTo({in.x, in.y}, in.tapCount, now);
      touches.push_back(found->second);
      // The touch leaves the table before the handlers run; the pointer in touches keeps the
      // object alive for them.
      if (phase == Phase::Ended || phase == Phase::Cancelled) touches_.erase(found);
    }
    if (!dispatchEvents_) {
      // The position was still updated above, so the first move after events return does not jump
      // by the whole distance.
      if (phase == Phase::Moved) return;
      phase = Phase::Cancelled;
    }
  }
  if (touches.empty()) return;
  dispatchTouches(phase, touches);
}

void TouchDispatcher::dispatchTouches(Phase phase, std::vector<std::shared_ptr<Touch>>& touches) {
  locked_ = true;
  std::vector<std::shared_ptr<Touch>> left = touches;

  // The copied list shares its Handler objects with the member, so a removed flag set inside a
  // callback is seen by this loop.
  const auto targeted = targeted_;
  if (!targeted.empty()) {
    for (auto& touch : touches) {
      for (auto& h : targeted) {
        if (h->removed) continue;
        // Held to the end of this pass, so a node that lets go of itself in its callback still
        // exists when the call returns.
        auto life = h->delegate->retainForDispatch();
        bool claimed = false;
        if (phase == Phase::Began) {
          claimed = h->delegate->touchBegan(*touch);
          // A handler that removes itself in touchBegan keeps no claim, though a true answer can
          // still swallow this touch-down.
          if (claimed && !h->removed) h->claimed.insert(touch->getID());
        } else if (h->claimed.count(touch->getID())) {
          claimed = true;
          if (phase == Phase::Moved) {
            h->delegate->touchMoved(*touch);
          } else {
            // The claim is dropped before the callback, so a setPriority made in there does not
            // copy a finished touch.
            h->claimed.erase(touch->getID());
            if (phase == Phase::Ended) h->delegate->touchEnded(*touch);
            else h->delegate->touchCancelled(*touch);
          }
        }
        // For later phases claimed comes from the stored id, so a swallowed touch stays hidden
        // from the handlers behind for as long as its claimer remains.
        if (claimed && h->swallows) {
          std::erase(left, touch);
          break;
        }
      }
    }
  }

  if (!left.empty()) {
    // These raw pointers are borrowed from touches and may be gone after the dispatch, so a
    // handler should not keep them.
    std::vector<Touch*> set;
    for (auto& t : left) set.push_back(t.get());
    const auto standard = standard_;
    for (auto& h : standard) {
      if (h->removed) continue;
      auto life = h->delegate->retainForDispatch();
      switch (phase) {
        case Phase::Began: h->delegate->touchesBegan(set); break;
        case Phase::Moved: h->delegate->touchesMoved(set); break;
        case Phase::Ended: h->delegate->touchesEnded(set); break;
        case Phase::Cancelled: h->delegate->touchesCancelled(set); break;
      }
    }
  }

  locked_ = false;
  // A targeted handler added during this dispatch gets no events of touches already down, as it
  // has not claimed them; a standard one does get their later events.
  flushPending();
}

}  // namespace engine
