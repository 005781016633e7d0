/*
 * Checks the link between an ExtensionContext and the NativeHalf behind it, with NativeRegistry
 * creating the pairs. Calls go straight through: the context passes the function and arguments to
 * its half and returns the JSON answer. Reports take a slower way back: emitStatus queues them,
 * and listeners on the context hear them once deliverQueued runs on the registry. The tests use
 * small scripted halves and follow what registration, disposal, worker threads and nested delivery
 * do to both directions.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/native/ExtensionContext.h"
#include "platform/native/NativeHalf.h"
#include "platform/native/NativeRegistry.h"
#include "platform/native/StatusEvent.h"

namespace platform {
namespace {

using nlohmann::json;

// Sums numbers, reports status on request ("emit" takes code, level, code, level, ...) and
// remembers what it was asked.
class ScriptedHalf : public NativeHalf {
public:
    json call(const std::string& function, const std::vector<json>& args) override {
        // Recorded before the name is looked at, so unknown functions show up in calls too.
        calls.emplace_back(function, args);
        if (function == "sum") {
            double total = 0;
            // Reads each argument as a double, so whole numbers and fractions can be mixed and the
            // sum is a double.
            for (const json& arg : args) total += arg.get<double>();
            return total;
        }
        if (function == "emit") {
            // Takes arguments in pairs and ignores a leftover one: three arguments emit one report
            // and return 3 / 2 = 1. Writing the bound as i + 1 also avoids the wrap-around that
            // size() - 1 would give on an empty list.
            for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
                emitStatus(args[i].get<std::string>(), args[i + 1].get<std::string>());
            }
            return args.size() / 2;
        }
        return nullptr;
    }

    // Worker threads in the tests report through the half directly.
    using NativeHalf::emitStatus;

    std::vector<std::pair<std::string, std::vector<json>>> calls;
};

// Reports readiness as soon as a context opens on it.
class ReadyHalf : public NativeHalf {
public:
    json call(const std::string&, const std::vector<json>&) override { return nullptr; }

protected:
    // Runs while the context is being created, before the caller has it and could add a listener.
    // The report is heard only if it waits in the queue.
    void onAttach() override { emitStatus("ready", "status"); }
};

class NativeExtensionTest : public ::testing::Test {
protected:
    // Registers the id with a fresh ScriptedHalf per context; lastHalf_ watches the newest.
    std::shared_ptr<ExtensionContext> open(const std::string& id) {
        // The factory stays registered, so a later createContext with the same id runs it again
        // and moves lastHalf_ on to the newer half.
        registry_.registerHalf(id, [this] {
            auto half = std::make_shared<ScriptedHalf>();
            lastHalf_ = half;
            return half;
        });
        return registry_.createContext(id);
    }

    // Collects every status the context receives as "id:code/level" in received_.
    void listen(ExtensionContext& context) {
        // The listener refers to the context it is attached to, so that context must be alive
        // whenever the listener runs.
        context.addTypedListener<StatusEvent>(
            StatusEvent::STATUS, [this, &context](StatusEvent& e) {
                received_.push_back(context.extensionId() + ":" + e.code() + "/" + e.level());
            });
    }

    NativeRegistry registry_;
    // Weak, so that the fixture does not keep a half alive and a test can see it expire with its
    // context.
    std::weak_ptr<ScriptedHalf> lastHalf_;
    std::vector<std::string> received_;
};

TEST_F(NativeExtensionTest, NoContextWithoutAHalf) {
    struct Case {
        const char* name;
        std::function<void(NativeRegistry&)> setup;
        // Kept apart from the outcome of createContext: a factory that returns null counts as
        // registered, yet yields no context.
        bool registered;
    };
    const std::string wanted = "com.zp.Vibration";
    const std::vector<Case> cases = {
        {"another id registered",
         [](NativeRegistry& r) {
             r.registerHalf("com.zp.Other", [] { return std::make_shared<ScriptedHalf>(); });
         },
         false},
        {"ids differ in case",
         [](NativeRegistry& r) {
             r.registerHalf("com.zp.vibration", [] { return std::make_shared<ScriptedHalf>(); });
         },
         false},
        {"factory gives no half",
         [&](NativeRegistry& r) { r.registerHalf(wanted, [] { return nullptr; }); }, true},
        {"registration removed",
         [&](NativeRegistry& r) {
             r.registerHalf(wanted, [] { return std::make_shared<ScriptedHalf>(); });
             // Registering a null factory is how an id is taken out again.
             r.registerHalf(wanted, nullptr);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NativeRegistry registry;
        c.setup(registry);
        EXPECT_EQ(registry.isRegistered(wanted), c.registered);
        EXPECT_EQ(registry.createContext(wanted), nullptr);
    }
}

TEST_F(NativeExtensionTest, CallReachesTheHalfAndReturnsItsAnswer) {
    std::shared_ptr<ExtensionContext> first = open("com.zp.Calc");
    ASSERT_NE(first, nullptr);
    // Holds the first half strongly, so its call list stays readable and its address cannot be
    // reused by the second half, which the inequality below relies on.
    std::shared_ptr<ScriptedHalf> half = lastHalf_.lock();
    EXPECT_EQ(first->extensionId(), "com.zp.Calc");

    EXPECT_EQ(first->call("sum", {1, 2, 3.5}), json(6.5));
    EXPECT_TRUE(first->call("noSuchFunction").is_null());
    ASSERT_EQ(half->calls.size(), 2u);
    EXPECT_EQ(half->calls[0].first, "sum");
    EXPECT_EQ(half->calls[0].second, (std::vector<json>{1, 2, 3.5}));
    EXPECT_EQ(half->calls[1].first, "noSuchFunction");
    EXPECT_TRUE(half->calls[1].second.empty());

    // Each context gets its own half from the factory.
    std::shared_ptr<ExtensionContext> second = registry_.createContext("com.zp.Calc");
    ASSERT_NE(second, nullptr);
    second->call("sum", {1});
    EXPECT_NE(lastHalf_.lock(), half);
    EXPECT_EQ(half->calls.size(), 2u);
}

TEST_F(NativeExtensionTest, StatusWaitsForDeliveryAndKeepsEmissionOrder) {
    std::shared_ptr<ExtensionContext> a = open("com.zp.A");
    std::shared_ptr<ExtensionContext> b = open("com.zp.B");
    listen(*a);
    listen(*b);

    // The three calls alternate between two contexts, so the expected order holds only if reports
    // queue in the order they were emitted and not context by context.
    a->call("emit", {"A1", "info", "A2", "warning"});
    b->call("emit", {"B1", "error"});
    a->call("emit", {"A3", "status"});
    EXPECT_TRUE(received_.empty());

    registry_.deliverQueued();
    EXPECT_EQ(received_, (std::vector<std::string>{"com.zp.A:A1/info", "com.zp.A:A2/warning",
                                                   "com.zp.B:B1/error", "com.zp.A:A3/status"}));
    // A second delivery adds nothing, since a delivered report has left the queue.
    registry_.deliverQueued();
    EXPECT_EQ(received_.size(), 4u);
}

TEST_F(NativeExtensionTest, StatusReportedOnAttachWaitsForTheListener) {
    registry_.registerHalf("com.zp.Ready", [] { return std::make_shared<ReadyHalf>(); });
    std::shared_ptr<ExtensionContext> context = registry_.createContext("com.zp.Ready");
    ASSERT_NE(context, nullptr);
    listen(*context);

    registry_.deliverQueued();
    EXPECT_EQ(received_, (std::vector<std::string>{"com.zp.Ready:ready/status"}));
}

TEST_F(NativeExtensionTest, StatusFromWorkerThreadsArrivesOnTheDeliveringThread) {
    std::shared_ptr<ExtensionContext> context = open("com.zp.Worker");
    std::shared_ptr<ScriptedHalf> half = lastHalf_.lock();
    constexpr int kWorkers = 4;
    constexpr int kReports = 500;

    std::vector<std::vector<int>> seenPerWorker(kWorkers);
    // This flag and seenPerWorker have no lock. That works only because the listener runs on the
    // delivering thread and not on the workers, which is the very thing being checked.
    bool allOnThisThread = true;
    const std::thread::id gameThread = std::this_thread::get_id();
    context->addTypedListener<StatusEvent>(StatusEvent::STATUS, [&](StatusEvent& e) {
        allOnThisThread = allOnThisThread && std::this_thread::get_id() == gameThread;
        // The level carries the worker's number and the code the report's index, so each report
        // files itself under its sender.
        seenPerWorker[std::stoi(e.level())].push_back(std::stoi(e.code()));
    });

    // The game thread keeps delivering while the workers report.
    std::atomic<int> finished = 0;
    std::vector<std::thread> workers;
    workers.reserve(kWorkers);
    for (int w = 0; w < kWorkers; ++w) {
        // Takes w by value because the loop goes on changing it. The rest is captured by
        // reference, so the threads must be joined before these locals go away.
        workers.emplace_back([&, w] {
            for (int i = 0; i < kReports; ++i)
                half->emitStatus(std::to_string(i), std::to_string(w));
            ++finished;
        });
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The deadline ends the delivering, not the workers; the joins below still wait for each of
    // them.
    while (finished < kWorkers && std::chrono::steady_clock::now() < deadline) {
        registry_.deliverQueued();
    }
    for (std::thread& worker : workers) worker.join();
    // Picks up what was emitted after the loop's last pass. With the workers joined, no further
    // reports can follow.
    registry_.deliverQueued();

    EXPECT_TRUE(allOnThisThread);
    std::vector<int> inOrder(kReports);
    for (int i = 0; i < kReports; ++i) inOrder[i] = i;
    // Only the order within one worker is fixed; how the four interleave may differ from run to
    // run. Comparing whole lists also catches a lost or repeated report.
    for (int w = 0; w < kWorkers; ++w) EXPECT_EQ(seenPerWorker[w], inOrder) << "worker " << w;
}

TEST_F(NativeExtensionTest, DisposeStopsCallsAndDelivery) {
    std::shared_ptr<ExtensionContext> disposed = open("com.zp.Disposed");
    // Copied now, because the next open() points lastHalf_ at another half.
    std::weak_ptr<ScriptedHalf> disposedHalf = lastHalf_;
    std::shared_ptr<ExtensionContext> dropped = open("com.zp.Dropped");
    std::shared_ptr<ExtensionContext> kept = open("com.zp.Kept");
    // Also owned by the test and the factory, so it outlives its context and can still report
    // after the dispose.
    auto sharedHalf = std::make_shared<ScriptedHalf>();
    registry_.registerHalf("com.zp.Shared", [sharedHalf] { return sharedHalf; });
    std::shared_ptr<ExtensionContext> shared = registry_.createContext("com.zp.Shared");
    for (auto* context : {disposed.get(), dropped.get(), kept.get(), shared.get()}) {
        listen(*context);
    }

    disposed->call("emit", {"queued", "info"});
    dropped->call("emit", {"queued", "info"});
    kept->call("emit", {"queued", "info"});
    // Three ways for a context to stand when its report comes up for delivery: disposed but still
    // referenced, released by its last owner, and untouched. Only the untouched one may hear it.
    disposed->dispose();
    dropped.reset();
    shared->dispose();
    sharedHalf->emitStatus("late", "info");
    registry_.deliverQueued();

    EXPECT_EQ(received_, (std::vector<std::string>{"com.zp.Kept:queued/info"}));
    EXPECT_TRUE(disposed->isDisposed());
    // Nobody else held this half, so disposing the context must have released it even though the
    // context object itself is still around.
    EXPECT_TRUE(disposedHalf.expired());
    EXPECT_TRUE(disposed->call("sum", {1}).is_null());
    EXPECT_TRUE(shared->call("sum", {1}).is_null());
    // The call on the disposed context answered null without reaching the half, which is alive and
    // would have recorded it.
    EXPECT_TRUE(sharedHalf->calls.empty());
}

TEST_F(NativeExtensionTest, DisposeFromAListenerDropsTheRestOfThatContextsReports) {
    std::shared_ptr<ExtensionContext> a = open("com.zp.A");
    std::shared_ptr<ExtensionContext> b = open("com.zp.B");
    listen(*a);
    listen(*b);
    // Added after the recording listener, so A1 is written down before the context goes. A2 is
    // then dropped from the delivery already under way, while B1 still gets through.
    a->addEventListener(StatusEvent::STATUS, [&](Event&) { a->dispose(); });

    a->call("emit", {"A1", "info"});
    b->call("emit", {"B1", "info"});
    a->call("emit", {"A2", "info"});
    registry_.deliverQueued();

    EXPECT_EQ(received_, (std::vector<std::string>{"com.zp.A:A1/info", "com.zp.B:B1/info"}));
}

TEST_F(NativeExtensionTest, ReportsEmittedDuringDeliveryWaitForTheNextDelivery) {
    std::shared_ptr<ExtensionContext> context = open("com.zp.Echo");
    listen(*context);
    // "ping" answers with "pong", and every "pong" with another: an endless chain.
    context->addTypedListener<StatusEvent>(StatusEvent::STATUS, [&](StatusEvent& e) {
        if (e.code() == "ping" || e.code() == "pong") context->call("emit", {"pong", "info"});
        // A delivery started from within a delivery must not hand out the "pong" queued just
        // before it.
        if (e.code() == "ping") registry_.deliverQueued();
    });

    // Both reports are queued before delivery begins, so "after" belongs to the first round, while
    // the "pong" emitted during it has to wait.
    context->call("emit", {"ping", "info", "after", "info"});
    registry_.deliverQueued();
    EXPECT_EQ(received_,
              (std::vector<std::string>{"com.zp.Echo:ping/info", "com.zp.Echo:after/info"}));

    // Each round delivers one "pong" and queues the next, so two rounds add exactly two entries.
    // Delivering until the queue was empty would never end.
    registry_.deliverQueued();
    registry_.deliverQueued();
    EXPECT_EQ(received_,
              (std::vector<std::string>{"com.zp.Echo:ping/info", "com.zp.Echo:after/info",
                                        "com.zp.Echo:pong/info", "com.zp.Echo:pong/info"}));
}

TEST_F(NativeExtensionTest, CallLogHoldsEveryCallUntilTaken) {
    std::shared_ptr<ExtensionContext> calc = open("com.zp.Calc");
    std::shared_ptr<ExtensionContext> other = open("com.zp.Other");

    calc->call("sum", {1, 2});
    // The braces build an object with one key, to check that nested arguments reach the log whole.
    other->call("unknown", {"x", json{{"deep", true}}});
    other->call("emit", {"code", "info"});
    registry_.deliverQueued();
    // One log covers both contexts in call order, including the unknown function with its null
    // result. The last result is 1 because two arguments make one report.
    EXPECT_EQ(registry_.takeCallLog(), json::parse(R"([
        {"extension": "com.zp.Calc", "function": "sum", "args": [1, 2], "result": 3.0},
        {"extension": "com.zp.Other", "function": "unknown", "args": ["x", {"deep": true}],
         "result": null},
        {"extension": "com.zp.Other", "function": "emit", "args": ["code", "info"], "result": 1}
    ])"));
    // Taking the log empties it, and an empty log is an empty array, not null.
    EXPECT_EQ(registry_.takeCallLog(), json::array());

    calc->dispose();
    // A call on a disposed context is still logged, with a null result in place of the sum.
    calc->call("sum", {5});
    EXPECT_EQ(registry_.takeCallLog(), json::parse(R"([
        {"extension": "com.zp.Calc", "function": "sum", "args": [5], "result": null}
    ])"));
}

}  // namespace
}  // namespace platform
