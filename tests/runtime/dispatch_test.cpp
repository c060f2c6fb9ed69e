/*
 * Exercises the event dispatcher in both directions. Send routines push a value into a receiver
 * bound to a point, while Pull routines ask a supplier and can fall back to a default or to the
 * incoming value. Small local structs play the receivers and suppliers, and a shared log records
 * what arrived and in which order. Wired points stay silent until EnableDispatch is called, so
 * tests that expect a receiver or supplier to answer call it first. Start handlers and message
 * hooks are covered at the end.
 */
#include "runtime_fixture.h"

namespace {

using Log = std::vector<std::string>;

struct Changer {
    // Overwrites the record it is handed, which reveals whether the sender passed its own record
    // or a copy.
    void doChange(TData& data, uint16_t) { MakeString(data, "changed"); }
};

// Asks the dispatcher to fire Then after it returns.
struct Continuer {
    std::string Name;
    Log* Events;
    TEventPoint* Then = nullptr;

    void doStep(TData& data, uint16_t)
    {
        // Logged before the bit is set, so the entry shows the kind as it was delivered and would
        // expose a continue bit left over from the step before.
        Events->push_back(Name + " kind " + std::to_string(data.Kind));
        data.Kind |= dkContinue;
        data.ContinueWith = Then;
    }
};

// A data point supplier with a fixed answer.
struct Supplier {
    TData Answer;
    TData Seen;
    int Calls = 0;

    void doSupply(TData& data, uint16_t)
    {
        ++Calls;
        // Copied before the answer overwrites the record, so tests can see what the supplier was
        // asked with.
        Seen = data;
        data = Answer;
    }
};

class Dispatch : public RuntimeTest {
protected:
    // Declared first because the receiver below keeps a pointer to it, and the wired point in turn
    // refers to the receiver. Members are built in this order.
    Log events;
    Receiver rx{"rx", &events};
    TEventPoint wired = BindPoint(7, Bind<&Receiver::doRecord>(&rx));
    TEventPoint unwired;
};

TEST_F(Dispatch, SendRoutinesDeliverTheirValueAndIndex)
{
    EnableDispatch();
    SendInteger(wired, -3);
    SendString(wired, "Тест");
    SendNull(wired);
    TData real;
    MakeReal(real, 0.25);
    SendEventCopy(wired, real);
    SendInteger(unwired, 1);
    SendEvent(unwired, real);
    // Six sends leave four entries, as the two to the unwired point do nothing. The number after @
    // is the index 7 given to BindPoint, and null arrives as empty text.
    EXPECT_EQ((Log{"rx:-3@7", "rx:Тест@7", "rx:@7", "rx:0.25@7"}), events);
}

TEST_F(Dispatch, SendEventLendsTheRecordAndSendEventCopyProtectsIt)
{
    EnableDispatch();
    Changer changer;
    TEventPoint point = BindPoint(0, Bind<&Changer::doChange>(&changer));
    TData data;
    MakeInteger(data, 5);

    // The receiver changes its own copy, so data is still the integer 5. SendEvent below lends
    // data itself, and the new text comes back to the sender.
    SendEventCopy(point, data);
    EXPECT_EQ(dkInteger, data.Kind);
    EXPECT_EQ(5, data.IntValue);

    SendEvent(point, data);
    EXPECT_EQ(dkString, data.Kind);
    EXPECT_EQ("changed", data.StrValue);
}

TEST_F(Dispatch, ContinuationFiresTheRequestedPointWithTheBitCleared)
{
    EnableDispatch();
    Continuer first{"first", &events};
    Continuer second{"second", &events};
    TEventPoint toSecond = BindPoint(0, Bind<&Continuer::doStep>(&second));
    TEventPoint toRx = wired;
    // Linked after construction, since each point is bound to an object that has to exist first.
    first.Then = &toSecond;
    second.Then = &toRx;

    TData data;
    MakeInteger(data, 4);
    SendEvent(BindPoint(0, Bind<&Continuer::doStep>(&first)), data);
    // The first receiver asks for the second, and the second for rx. Each sees kind 1, the plain
    // integer, because the dispatcher clears the continue bit before it fires the next point. The
    // value 4 travels through the whole chain in one record.
    EXPECT_EQ((Log{"first kind 1", "second kind 1", "rx:4@7"}), events);
    EXPECT_EQ(dkInteger, data.Kind);
}

TEST_F(Dispatch, ContinuationToAnUnwiredPointEndsTheDispatch)
{
    EnableDispatch();
    Continuer last{"last", &events, &unwired};
    TData data;
    MakeInteger(data, 1);
    SendEvent(BindPoint(0, Bind<&Continuer::doStep>(&last)), data);
    EXPECT_EQ((Log{"last kind 1"}), events);

    // A receiver that forgets ContinueWith must not crash the dispatcher.
    last.Then = nullptr;
    SendEvent(BindPoint(0, Bind<&Continuer::doStep>(&last)), data);
    // One more entry than before: the receiver ran once, and its request without a target ended
    // the dispatch.
    EXPECT_EQ(2u, events.size());
}

TEST_F(Dispatch, NothingReachesReceiversOrSuppliersBeforeEnableDispatch)
{
    Supplier supplier;
    MakeInteger(supplier.Answer, 42);
    TEventPoint source = BindPoint(0, Bind<&Supplier::doSupply>(&supplier));

    // Relies on dispatch being off when the test begins.
    SendString(wired, "x");
    EXPECT_EQ(0, PullInteger(source));
    TData incoming;
    MakeInteger(incoming, 5);
    // The point is wired, so the default "abc" is not used: a source that is silenced gives empty
    // text, as a null answer would.
    EXPECT_EQ("", PullString(incoming, source, "abc"));
    TData probe;
    MakeInteger(probe, 5);
    // A silenced wired point leaves the record as proposed. An unwired one marks it dkNoValue even
    // now, so the two cases can be told apart.
    PullPoint(probe, source);
    EXPECT_EQ(dkInteger, probe.Kind);
    PullPoint(probe, unwired);
    EXPECT_EQ(dkNoValue, probe.Kind);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(0, supplier.Calls);

    EnableDispatch();
    EXPECT_EQ(42, PullInteger(source));
    DisableDispatch();
    SendString(wired, "x");
    EXPECT_TRUE(events.empty());
}

TEST_F(Dispatch, PullPointHandsTheProposalToTheSupplier)
{
    EnableDispatch();
    Supplier supplier;
    MakeInteger(supplier.Answer, 30);
    TData data;
    MakeInteger(data, 25);
    PullPoint(data, BindPoint(2, Bind<&Supplier::doSupply>(&supplier)));
    // The supplier finds the caller's 25 in the record and replaces it with 30, so it can judge a
    // proposal before answering.
    EXPECT_EQ(25, supplier.Seen.IntValue);
    EXPECT_EQ(30, data.IntValue);

    PullPoint(data, unwired);
    // Just the kind changes. The old 30 stays in IntValue, so the kind has to be checked before
    // the value is used.
    EXPECT_EQ(dkNoValue, data.Kind);
    EXPECT_EQ(30, data.IntValue);
}

TEST_F(Dispatch, PullIntegerConvertsTheAnswer)
{
    EnableDispatch();
    Supplier supplier;
    MakeString(supplier.Answer, "12ab");
    EXPECT_EQ(12, PullInteger(BindPoint(0, Bind<&Supplier::doSupply>(&supplier))));
    // PullInteger asks with a null record, and the text answer "12ab" is converted by the partial
    // parse to 12.
    EXPECT_EQ(dkNull, supplier.Seen.Kind);
    EXPECT_EQ(0, PullInteger(unwired));
}

// PullString: what arrives, what the source says, and what is left of the
// incoming value afterwards.
struct PullStringCase {
    const char* name;
    int source;  // -1 unwired, else the supplier's answer kind
    const char* def;
    const char* expected;
    // dkNull here means that the incoming value was used up, dkInteger that it was left alone.
    uint8_t incomingKindAfter;
};

TEST_F(Dispatch, PullStringTakesSourceThenDefaultThenIncomingValue)
{
    EnableDispatch();
    // A null answer is still an answer and gives empty text, despite the default. With no point or
    // dkNoValue the default comes next, and an empty default counts as none. The incoming 5 is
    // then taken and leaves null behind.
    const PullStringCase cases[] = {
        {"unwired, default", -1, "abc", "abc", dkInteger},
        {"unwired, no default", -1, "", "5", dkNull},
        {"supplier leaves null", dkNull, "abc", "", dkInteger},
        {"supplier answers text", dkString, "abc", "answer", dkInteger},
        {"supplier has no value, default", dkNoValue, "abc", "abc", dkInteger},
        {"supplier has no value, no default", dkNoValue, "", "5", dkNull},
    };
    for (const auto& c : cases) {
        Supplier supplier;
        // For -1 the cast gives a meaningless kind, but the supplier is not bound in that case and
        // is never asked.
        supplier.Answer.Kind = uint8_t(c.source);
        supplier.Answer.StrValue = "answer";
        TEventPoint point;
        if (c.source >= 0)
            point = BindPoint(0, Bind<&Supplier::doSupply>(&supplier));
        TData incoming;
        MakeInteger(incoming, 5);
        EXPECT_EQ(c.expected, PullString(incoming, point, c.def)) << c.name;
        EXPECT_EQ(c.incomingKindAfter, incoming.Kind) << c.name;
    }
}

TEST_F(Dispatch, PullStringReadsAChainOneValuePerCall)
{
    TData third;
    MakeString(third, "c");
    TData second;
    MakeInteger(second, 2);
    second.Next = &third;
    TData incoming;
    MakeString(incoming, "a");
    incoming.Next = &second;

    // Taking a value moves the next one of the chain into incoming, so after "a" it holds the
    // integer 2 and links to the third. No point is wired here, so dispatch need not be enabled.
    EXPECT_EQ("a", PullString(incoming, unwired, ""));
    EXPECT_EQ(&third, incoming.Next);
    EXPECT_EQ("2", PullString(incoming, unwired, ""));
    EXPECT_EQ(nullptr, incoming.Next);
    EXPECT_EQ("c", PullString(incoming, unwired, ""));
    EXPECT_EQ(dkNull, incoming.Kind);
    // The chain is used up, so a call without a default gives empty text, and the next one falls
    // to its default.
    EXPECT_EQ("", PullString(incoming, unwired, ""));
    EXPECT_EQ("dflt", PullString(incoming, unwired, "dflt"));
}

TEST_F(Dispatch, PullDataPrefersSourceThenDefaultThenIncomingValue)
{
    EnableDispatch();
    TData tail;
    MakeInteger(tail, 99);
    TData incoming;
    MakeString(incoming, "in");
    incoming.Next = &tail;

    TData def;
    MakeInteger(def, 8);
    def.Next = &tail;
    // The default is returned with its own link to the tail, and the incoming value keeps both its
    // text and its chain for a later call.
    TData fromDefault = PullData(incoming, unwired, &def);
    EXPECT_EQ(8, fromDefault.IntValue);
    EXPECT_EQ(&tail, fromDefault.Next);
    EXPECT_EQ("in", incoming.StrValue);
    EXPECT_EQ(&tail, incoming.Next);

    Supplier supplier;
    MakeInteger(supplier.Answer, 3);
    supplier.Answer.Next = &tail;
    TData fromSource = PullData(incoming, BindPoint(0, Bind<&Supplier::doSupply>(&supplier)), &def);
    EXPECT_EQ(3, fromSource.IntValue);
    // Unlike a default, an answer from a source is cut off from its chain, so the link the
    // supplier set is dropped.
    EXPECT_EQ(nullptr, fromSource.Next);
    EXPECT_EQ(&tail, incoming.Next);

    // With no value from the source and a null default, which counts as no default, the incoming
    // text is taken. It comes back without its link, and the tail with 99 moves into incoming for
    // the next call.
    supplier.Answer.Kind = dkNoValue;
    TData nullDefault;
    MakeNull(nullDefault);
    TData fromIncoming = PullData(incoming, BindPoint(0, Bind<&Supplier::doSupply>(&supplier)),
                                  &nullDefault);
    EXPECT_EQ(dkString, fromIncoming.Kind);
    EXPECT_EQ("in", fromIncoming.StrValue);
    EXPECT_EQ(nullptr, fromIncoming.Next);
    EXPECT_EQ(dkInteger, incoming.Kind);
    EXPECT_EQ(99, incoming.IntValue);

    TData last = PullData(incoming, unwired);
    EXPECT_EQ(99, last.IntValue);
    EXPECT_EQ(dkNull, incoming.Kind);
}

TEST_F(Dispatch, PullDataOfANullIncomingValueDropsItsChain)
{
    TData tail;
    MakeInteger(tail, 1);
    TData incoming;
    MakeNull(incoming);
    // A null at the head ends the chain even though a value is linked behind it: the link is
    // cleared, and the 1 is not moved forward.
    incoming.Next = &tail;
    TData result = PullData(incoming, unwired);
    EXPECT_EQ(dkNull, result.Kind);
    EXPECT_EQ(dkNull, incoming.Kind);
    EXPECT_EQ(nullptr, incoming.Next);
}

// Start handlers: one adds another while the list runs.
struct Starter {
    std::string Name;
    Log* Events;
    Starter* Adds = nullptr;

    void Start()
    {
        // Logs first and adds afterwards, so the added handler is registered while the list is
        // being run.
        Events->push_back(Name);
        if (Adds)
            AddStartHandler<&Starter::Start>(Adds);
    }
};

TEST_F(Dispatch, StartListRunsInOrderIncludingHandlersAddedMeanwhile)
{
    Starter late{"late", &events};
    Starter first{"first", &events, &late};
    Starter second{"second", &events};
    AddStartHandler<&Starter::Start>(&first);
    AddStartHandler<&Starter::Start>(&second);
    EXPECT_FALSE(Started);

    RunStartHandlers();
    // "late" is added during "first" yet runs after "second", because new handlers go to the end
    // and the run goes on until it reaches them.
    EXPECT_EQ((Log{"first", "second", "late"}), events);
    EXPECT_TRUE(Started);

    // A second run adds nothing to the log, so each handler is started once.
    RunStartHandlers();
    EXPECT_EQ(3u, events.size());
}

struct Hooked {
    bool Answer;
    int Calls = 0;
    bool Hook(MSG& message, LRESULT& result)
    {
        ++Calls;
        // Derived from the message, so the test can tell that the result came from the hook and
        // that the hook saw the right message.
        result = LRESULT(message.message) + 1;
        return Answer;
    }
};

TEST_F(Dispatch, CallMessageHookAnswersForTheHook)
{
    MSG message{};
    message.message = WM_PAINT;
    LRESULT result = -5;
    // An empty hook reports the message as not handled and leaves the result at -5.
    EXPECT_FALSE(CallMessageHook(message, result, TMessageHook()));
    EXPECT_EQ(-5, result);

    for (bool answer : {true, false}) {
        Hooked hooked{answer};
        result = 0;
        EXPECT_EQ(answer, CallMessageHook(message, result, BindHook<&Hooked::Hook>(&hooked)));
        // The result written by the hook comes through even when it answers false.
        EXPECT_EQ(WM_PAINT + 1, result);
        EXPECT_EQ(1, hooked.Calls);
    }
}

}  // namespace
