// A list of entries made from a template, one per data item, with one selected entry and listeners told
// which item the player picked.
#pragma once

#include <algorithm>
#include <concepts>
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Document.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"

namespace Quillon::UI::Core {

/// A data item of a list: it tells whether another item is the same one.
template <class T>
concept Idata = requires(const T& a, const T& b) {
    { a.IsEqua(b) } -> std::convertible_to<bool>;
};

/// One entry of a list, carried by a component of the entry template.
template <class T>
class ISelecableObject {
  public:
    using ClickCallback = std::function<void(ISelecableObject<T>&)>;

    virtual ~ISelecableObject() = default;
    virtual T Data() const = 0;
    virtual bool Selected() const = 0;
    virtual void SetSelected(bool selected) = 0;
    virtual void SetupUI(const T& data) = 0;
    virtual void Select() = 0;
    virtual void Deselect() = 0;
    virtual void SetClickCallback(ClickCallback callback) = 0;
};

template <class T>
class IListViewSelectable {
  public:
    virtual ~IListViewSelectable() = default;
    virtual void Bind(const T& currentItem, const std::vector<T>& items) = 0;
};

/// Entries are added under mListRoot and never removed by Bind. Clicking an entry tells every subscriber
/// its data first, then moves the selection to it.
template <Idata T>
class ListviewSelectableBase : public platform::Component, public IListViewSelectable<T> {
  public:
    using Subscriber = std::function<void(const T&)>;

    /// Subscribers in subscription order, keyed by who subscribed: C++ callables cannot be compared,
    /// so the subscriber's identity is what makes subscribing twice keep one.
    std::vector<std::pair<const void*, Subscriber>> mListSubriber;
    platform::Ref<platform::GameObject> mListRoot;         ///< parent of the entries
    platform::Ref<platform::GameObject> mItemTemplate;     ///< copied once per item; carries the entry part
    T mCurrentItem{};                                      ///< the item selected when the list was bound
    std::vector<T> mListItems;                             ///< the items of the last Bind
    platform::Ref<platform::Component> mCurrentSelectObj;  ///< the selected entry's entry part

    template <class Self>
    static void DescribeList(platform::FieldSet<Self>& f) {
        f.Field("mListRoot", static_cast<platform::Ref<platform::GameObject> Self::*>(&Self::mListRoot))
            .Field("mItemTemplate",
                   static_cast<platform::Ref<platform::GameObject> Self::*>(&Self::mItemTemplate));
    }

    void Bind(const T& currentItem, const std::vector<T>& items) override {
        mCurrentItem = currentItem;
        mListItems = items;
        for (const T& item : mListItems) AddEntry(item);
    }

    void Subcribe(const void* subscriber, Subscriber callback) {
        if (std::ranges::any_of(mListSubriber,
                                [subscriber](const auto& s) { return s.first == subscriber; })) {
            return;
        }
        mListSubriber.emplace_back(subscriber, std::move(callback));
    }
    void UnSubribe(const void* subscriber) {
        std::erase_if(mListSubriber, [subscriber](const auto& s) { return s.first == subscriber; });
    }

    void OnItemSelected(ISelecableObject<T>& entry) {
        const T data = entry.Data();
        // A subscriber may unsubscribe while it hears, so the round goes over a copy.
        const auto subscribers = mListSubriber;
        for (const auto& [owner, callback] : subscribers) callback(data);
        if (ISelecableObject<T>* previous = SelectedEntry()) previous->Deselect();
        mCurrentSelectObj.Reset(dynamic_cast<platform::Component*>(&entry));
    }

    /// The selected entry's entry part; null when none is selected or it was destroyed.
    ISelecableObject<T>* SelectedEntry() const {
        return dynamic_cast<ISelecableObject<T>*>(mCurrentSelectObj.Get());
    }

  private:
    void AddEntry(const T& item) {
        platform::GameObject* source = mItemTemplate.Get();
        if (!source) return;
        platform::GameObject* copy = platform::document::Clone(*source, mListRoot.Get());
        if (!copy) return;
        copy->SetActive(true);
        auto* entry = copy->GetComponent<ISelecableObject<T>>();
        if (!entry) return;
        entry->SetupUI(item);
        platform::Ref<ListviewSelectableBase<T>> self(this);
        entry->SetClickCallback([self](ISelecableObject<T>& clicked) {
            if (ListviewSelectableBase<T>* list = self.Get()) list->OnItemSelected(clicked);
        });
        if (item.IsEqua(mCurrentItem)) {
            mCurrentSelectObj.Reset(dynamic_cast<platform::Component*>(entry));
            entry->Select();
        }
    }
};

}  // namespace Quillon::UI::Core
