// A list of subscribers called in subscription order; a subscription is removed by its id.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Id Subscribe(Handler handler) {
        mHandlers.push_back({++mNextId, std::move(handler)});
        return mNextId;
    }
    void Unsubscribe(Id id) {
        std::erase_if(mHandlers, [id](const Entry& e) { return e.id == id; });
    }
    void Clear() { mHandlers.clear(); }
    bool Empty() const { return mHandlers.empty(); }
    std::size_t Count() const { return mHandlers.size(); }

    /// Calls every handler; a handler may unsubscribe itself or others while this runs.
    void Invoke(Args... args) const {
        const std::vector<Entry> snapshot = mHandlers;
        for (const Entry& e : snapshot) e.handler(args...);
    }

  private:
    struct Entry {
        Id id;
        Handler handler;
    };
    std::vector<Entry> mHandlers;
    Id mNextId = 0;
};

}  // namespace platform
