// Preferences over a storage that writes in the background, as the page's IndexedDB does: several
// stores on one record (several tabs), whose writes end later and in any order.
#include "platform/Preferences.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tilewick::platform {
namespace {

// What the storages of several tabs share: the record and the text kept aside beside it.
struct SharedRecord {
    std::optional<std::string> Text;
    uint64_t Version = 0;  // one more at every write
    std::optional<std::string> Aside;
};

// A storage over a shared record whose writes end when the test says, as a transaction of IndexedDB
// would: written when the record is still the version this storage last read, refused otherwise (the
// storage then reads what is there now), or failed.
class LaterStorage final : public PreferenceStorage {
public:
    static constexpr const char* AsideName = "the record's aside";
    static constexpr const char* FailureName = "the shared record: full";

    explicit LaterStorage(SharedRecord& record) : _record(record) { Read(); }

    std::optional<std::string> Load() override { return _seen; }
    bool Save(std::string_view text) override { return SaveByUpdate(text); }
    Outcome Update(const Change& change) override {
        EXPECT_FALSE(_writing) << "a write began while another was under way";
        _keptAside.clear();
        _failure.clear();
        Rewrite rewrite = change(_seen);
        if (_seen && !rewrite.KeptUnreadable && *_seen == rewrite.Text) return Outcome::Unchanged;
        _writing = std::move(rewrite);
        return Outcome::Pending;
    }
    void WhenSettled(SettledHandler handler) override { _settled = std::move(handler); }
    std::string LastFailure() const override { return _failure; }
    std::string KeptAside() const override { return _keptAside; }

    bool Writing() const { return _writing.has_value(); }
    void Land() {
        const Rewrite rewrite = *std::exchange(_writing, std::nullopt);
        if (_record.Version != _seenVersion) {
            Read();
            _settled(Settled::Refused);
            return;
        }
        if (rewrite.KeptUnreadable) {
            _record.Aside = _record.Text;
            _keptAside = AsideName;
        }
        _record.Text = rewrite.Text;
        _seenVersion = ++_record.Version;
        _seen = _record.Text;
        _settled(Settled::Written);
    }
    void Fail() {
        _writing.reset();
        _failure = FailureName;
        _settled(Settled::Failed);
    }

private:
    void Read() {
        _seen = _record.Text;
        _seenVersion = _record.Version;
    }

    SharedRecord& _record;
    std::optional<std::string> _seen;
    uint64_t _seenVersion = 0;
    std::optional<Rewrite> _writing;
    SettledHandler _settled;
    std::string _failure;
    std::string _keptAside;
};

// One tab's store with its storage at hand.
struct Tab {
    explicit Tab(SharedRecord& record) {
        auto storage = std::make_unique<LaterStorage>(record);
        Storage = storage.get();
        Prefs = std::make_unique<Preferences>(std::move(storage),
                                              [this](std::string_view w) { Warnings.emplace_back(w); });
    }
    // A finished game as the statistics record it: differences on what is kept at the flush.
    void FinishGame(int32_t score, int32_t lines) {
        Prefs->Update([&](Preferences& now) {
            now.RaiseInt("best", score);
            now.AddInt("games", 1);
            now.AddInt("lines", lines);
        });
    }

    LaterStorage* Storage;
    std::unique_ptr<Preferences> Prefs;
    std::vector<std::string> Warnings;
};

// What a tab opened now reads under `key`.
int32_t Kept(const SharedRecord& record, std::string_view key, int32_t absent = 0) {
    SharedRecord copy = record;
    return Preferences(std::make_unique<LaterStorage>(copy)).GetInt(key, absent);
}

// Two tabs finish games and toggle the sound while their writes end in every kind of order. Script:
// A / B a game of tab a / b, S / T the sound set by a (off) / b (on), a / b the write under way lands,
// x / y it fails. Then each tab flushes once more and every write lands.
TEST(BackgroundWritesTest, TwoStoresOnOneRecordNeverLoseEachOthersGames) {
    struct Case {
        const char* Script;
        int32_t Sound;  // the switch kept in the end (-1: never set)
    };
    const Case cases[] = {
        {"Aa Bb", -1},
        {"AB ab", -1},
        {"AB ba", -1},
        {"AAa Bb a", -1},
        {"AB AB a b b a", -1},
        {"Ax Bb", -1},
        {"AB xb", -1},
        {"AB ay", -1},
        {"AB xy", -1},
        // The last one set wins: the later flush, also when it is one that comes after a failure.
        {"SaTb", 1},
        {"STab", 1},
        {"TS ba", 0},
        {"AS T a b a", 1},
        {"ASx Tb", 0},
    };
    for (const Case& c : cases) {
        SharedRecord record;
        Tab a(record);
        Tab b(record);
        int32_t games = 0;
        int32_t lines = 0;
        for (const char step : std::string_view(c.Script)) {
            switch (step) {
                case 'A':
                    a.FinishGame(100 + games, 1);
                    ++games;
                    lines += 1;
                    break;
                case 'B':
                    b.FinishGame(100 + games, 10);
                    ++games;
                    lines += 10;
                    break;
                case 'S':
                    a.Prefs->SetInt("sound", 0);
                    a.Prefs->Flush();
                    break;
                case 'T':
                    b.Prefs->SetInt("sound", 1);
                    b.Prefs->Flush();
                    break;
                case 'a':
                case 'x':
                case 'b':
                case 'y': {
                    LaterStorage& storage = *(step == 'a' || step == 'x' ? a : b).Storage;
                    ASSERT_TRUE(storage.Writing()) << c.Script << ": no write under way at " << step;
                    if (step == 'a' || step == 'b')
                        storage.Land();
                    else
                        storage.Fail();
                    break;
                }
                default:
                    break;
            }
        }
        for (Tab* tab : {&a, &b}) {
            if (!tab->Storage->Writing()) tab->Prefs->Flush();
        }
        while (a.Storage->Writing() || b.Storage->Writing()) {
            for (Tab* tab : {&a, &b}) {
                if (tab->Storage->Writing()) tab->Storage->Land();
            }
        }
        EXPECT_EQ(Kept(record, "games"), games) << c.Script;
        EXPECT_EQ(Kept(record, "lines"), lines) << c.Script;
        EXPECT_EQ(Kept(record, "best", -1), games > 0 ? 100 + games - 1 : -1) << c.Script;
        EXPECT_EQ(Kept(record, "sound", -1), c.Sound) << c.Script;
        // A failure is told once, naming where and why; nothing else is.
        for (const Tab* tab : {&a, &b}) {
            const bool failed =
                std::string_view(c.Script).find(tab == &a ? 'x' : 'y') != std::string_view::npos;
            ASSERT_EQ(tab->Warnings.size(), failed ? 1u : 0u) << c.Script;
            if (failed) {
                EXPECT_EQ(tab->Warnings[0],
                          std::string("[Tilewick] Cannot save preferences in ") + LaterStorage::FailureName);
            }
        }
    }
}

// While a write is under way the store goes on: what it reads includes its own changes, and what it
// changes goes with the write that follows, not lost when the first lands nor counted twice.
TEST(BackgroundWritesTest, ChangesMadeWhileAWriteIsUnderWayGoWithTheNextOne) {
    SharedRecord record;
    Tab a(record);
    a.FinishGame(50, 2);
    ASSERT_TRUE(a.Storage->Writing());
    int32_t seen = -1;
    a.Prefs->Update([&](Preferences& now) {
        seen = now.GetInt("games", 0);
        now.AddInt("games", 1);
    });
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(a.Prefs->GetInt("games", 0), 2);
    a.Storage->Land();
    EXPECT_EQ(Kept(record, "games"), 1) << "the first write held the first game only";
    ASSERT_TRUE(a.Storage->Writing()) << "the flush asked for meanwhile did not follow";
    a.Storage->Land();
    EXPECT_EQ(Kept(record, "games"), 2);
    EXPECT_FALSE(a.Storage->Writing());
    EXPECT_TRUE(a.Prefs->Flush());
    EXPECT_FALSE(a.Storage->Writing()) << "a flush with nothing new wrote again";
    EXPECT_EQ(Kept(record, "games"), 2);
}

// Two tabs open an unreadable record. The first write that lands keeps it aside and says so once; the
// other tab's write is refused, and its next one adds to the new record instead of putting it aside.
TEST(BackgroundWritesTest, AnUnreadableRecordIsKeptAsideOnceByTheWriteThatLands) {
    SharedRecord record{"not a store", 7, std::nullopt};
    Tab a(record);
    Tab b(record);
    a.FinishGame(10, 1);
    b.FinishGame(20, 2);
    EXPECT_TRUE(a.Warnings.empty()) << "warned before anything was kept aside";
    a.Storage->Land();
    EXPECT_EQ(record.Aside, "not a store");
    ASSERT_EQ(a.Warnings.size(), 1u);
    EXPECT_NE(a.Warnings[0].find(LaterStorage::AsideName), std::string::npos) << a.Warnings[0];
    b.Storage->Land();
    ASSERT_TRUE(b.Storage->Writing());
    b.Storage->Land();
    EXPECT_EQ(record.Aside, "not a store") << "the new record was put aside";
    EXPECT_TRUE(b.Warnings.empty()) << b.Warnings.front();
    EXPECT_EQ(Kept(record, "games"), 2);
    EXPECT_EQ(Kept(record, "lines"), 3);
}

}  // namespace
}  // namespace tilewick::platform
