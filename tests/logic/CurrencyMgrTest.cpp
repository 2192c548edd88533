/*
 * Checks the gold and diamonds held by the CurrencyMgr singleton. A setter turns away or corrects
 * bad amounts, rounds, stores the result as text and announces the change, and Init reads the text
 * back as a restart would. AddFlyCash splits a payment into icons. Without a fly effect the shares
 * are credited at once, and with one each share waits for its arrive call. Diamonds in the air are
 * also noted under DiamondOwed, so that Init can pay those that never landed.
 */
#include "LogicFixture.h"

#include "logic/CurrencyMgr.h"

#include <limits>

namespace {

class LogicCurrencyMgr : public LogicFixture {
protected:
    CurrencyMgr& currency = CurrencyMgr::Instance();
};

TEST_F(LogicCurrencyMgr, AFreshInstallHasAHundredGoldAndNoDiamonds) {
    currency.Init();
    EXPECT_EQ(currency.Gold(), 100.0);
    EXPECT_EQ(currency.Diamond(), 0.0);
    // Reading the default does not write it, so the key stays missing until gold is first set.
    EXPECT_FALSE(LocalSave::HasKey("Gold"));
}

TEST_F(LogicCurrencyMgr, GoldKeepsHalfToEvenAndStoresHalfAwayFromZero) {
    struct Case {
        double value;
        double kept;
        const char* stored;
    };
    // Memory and store round a half differently: 2.5 is kept as 2 but stored as "3", while 3.5
    // gives 4 in both. The last case also shows that large amounts are stored with all their
    // digits and no exponent.
    const Case cases[] = {{2.5, 2, "3"},
                          {3.5, 4, "4"},
                          {0.5, 0, "1"},
                          {2.4, 2, "2"},
                          {2.6, 3, "3"},
                          {12.6, 13, "13"},
                          {1e12 + 0.5, 1e12, "1000000000001"}};
    for (const Case& c : cases) {
        currency.SetGold(c.value);
        EXPECT_EQ(currency.Gold(), c.kept) << c.value;
        EXPECT_EQ(LocalSave::GetString("Gold", ""), c.stored) << c.value;
    }
    // Negative halves are tried on the helper directly, since SetGold turns negative amounts into
    // 0.
    EXPECT_EQ(CurrencyMgr::RoundHalfEven(-2.5), -2.0);
    EXPECT_EQ(CurrencyMgr::RoundHalfEven(-1.5), -2.0);
}

TEST_F(LogicCurrencyMgr, AnAmountIsNeverNaNInfiniteOrNegative) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        // What the amount is after it was 7.
        double kept;
        bool changes;
    };
    // NaN and the infinities are refused, so the 7 stays and no message goes out. Negative amounts
    // become 0 and are announced. The value -0.4 must be caught before rounding, or it would pass
    // as a zero without an error.
    const Case cases[] = {
        {nan, 7, false}, {inf, 7, false}, {-inf, 7, false}, {-2.5, 0, true}, {-0.4, 0, true}};
    const auto& gold = Listen(SendType::GoldChange);
    const auto& diamonds = Listen(SendType::DiamondChange);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        currency.SetGold(7);
        currency.SetDiamond(7);
        // The counts are taken after the reset to 7, because the reset sends messages of its own.
        const size_t goldSent = gold.size(), diamondsSent = diamonds.size();
        const int errors = log.Count(engine::LogLevel::Error);
        currency.SetGold(c.value);
        currency.SetDiamond(c.value);
        EXPECT_EQ(currency.Gold(), c.kept);
        EXPECT_EQ(currency.Diamond(), c.kept);
        EXPECT_EQ(LocalSave::GetString("Gold", ""), c.changes ? "0" : "7");
        EXPECT_EQ(LocalSave::GetString("Diamond", ""), c.changes ? "0" : "7");
        EXPECT_EQ(gold.size() - goldSent, c.changes ? 1u : 0u);
        EXPECT_EQ(diamonds.size() - diamondsSent, c.changes ? 1u : 0u);
        // Two errors are expected, one from each currency.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), errors + 2);
    }
}

TEST_F(LogicCurrencyMgr, AStoredAmountThatIsNotOneReadsAsTheDefault) {
    struct Case {
        const char* gold;
        const char* diamond;
        double goldRead, diamondRead;
        int errors;
    };
    // A number outside the range reads as the default, 100 for gold and 0 for diamonds. Text that
    // does not parse reads as 0 for both, which is why 1e400 gives 0 gold and not 100.
    const Case cases[] = {
        {"NaN", "Infinity", 100, 0, 2},
        {"-Infinity", "-5", 100, 0, 2},
        {"-1", "nan", 100, 0, 2},
        // Past the double range: not a number to the parser, so 0.
        {"1e400", "12", 0, 12, 1},
        {"12345", "0", 12345, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gold);
        LocalSave::SetString("Gold", c.gold);
        LocalSave::SetString("Diamond", c.diamond);
        const int errors = log.Count(engine::LogLevel::Error);
        currency.Init();
        EXPECT_EQ(currency.Gold(), c.goldRead);
        EXPECT_EQ(currency.Diamond(), c.diamondRead);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), errors + c.errors);
    }
    LocalSave::SetString("Gold", "NaN");
    currency.Init();
    // The message shows the parsed number, so the stored "NaN" appears as nan.
    EXPECT_EQ(log.lines.back().text,
              "LocalSave: the number nan under Gold is outside 0 to 1.79769313e+308, read as 100");
}

TEST_F(LogicCurrencyMgr, TheStoredGoldIsWhatARestartReads) {
    currency.SetGold(2.5);
    EXPECT_EQ(currency.Gold(), 2.0);
    currency.Init();
    // The store holds "3" for 2.5, so a restart gains one gold over the 2 kept in memory.
    EXPECT_EQ(currency.Gold(), 3.0);
}

TEST_F(LogicCurrencyMgr, DiamondsKeepAndStoreHalfToEven) {
    currency.SetDiamond(2.5);
    EXPECT_EQ(currency.Diamond(), 2.0);
    // Unlike gold, diamonds are stored as the same rounded amount that is kept, so a restart does
    // not change them.
    EXPECT_EQ(LocalSave::GetString("Diamond", ""), "2");
    currency.SetDiamond(3.5);
    EXPECT_EQ(LocalSave::GetString("Diamond", ""), "4");
    currency.Init();
    EXPECT_EQ(currency.Diamond(), 4.0);
}

TEST_F(LogicCurrencyMgr, GoldChangeCarriesTheUnroundedChangeAndTheNewGold) {
    currency.SetGold(10);
    const auto& gold = Listen(SendType::GoldChange);
    currency.SetGold(12.6);
    ASSERT_EQ(gold.size(), 1u);
    // The change is 12.6 - 10 = 2.6, taken before rounding, while the second value is the rounded
    // gold. The two therefore need not add up from the old amount.
    EXPECT_DOUBLE_EQ(gold[0].Get<double>(0), 2.6);
    EXPECT_EQ(gold[0].Get<double>(1), 13.0);
    EXPECT_EQ(currency.LastCash, 10.0);
}

TEST_F(LogicCurrencyMgr, DiamondChangeIsEmptyAndTheLastAmountIsKept) {
    currency.SetDiamond(7);
    const auto& diamonds = Listen(SendType::DiamondChange);
    currency.AddDiamond(5);
    currency.MinusDiamond(20);
    ASSERT_EQ(diamonds.size(), 2u);
    EXPECT_TRUE(diamonds[0].Empty());
    // LastDiamond is the amount before the latest change: 7 + 5 = 12, and then 12 - 20 falls below
    // zero.
    EXPECT_EQ(currency.LastDiamond, 12.0);
    // Callers check affordability first; a negative result is 0, with an error.
    EXPECT_EQ(currency.Diamond(), 0.0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST_F(LogicCurrencyMgr, CoinOperationsMoveTheGold) {
    currency.InitCoin(100);
    currency.AddCoin(30.4);
    // 130.4 rounds to 130, so the fraction is lost before the next operation.
    EXPECT_EQ(currency.Gold(), 130.0);
    currency.MinusCoin(50);
    EXPECT_EQ(currency.Gold(), 80.0);
}

TEST_F(LogicCurrencyMgr, TextThatIsNotANumberLogsAndReadsAsZero) {
    LocalSave::SetString("Gold", "lots");
    LocalSave::SetString("Diamond", "12");
    currency.Init();
    EXPECT_EQ(currency.Gold(), 0.0);
    EXPECT_EQ(currency.Diamond(), 12.0);
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
    // Searching with rfind from position 0 tests that the line starts with this text.
    EXPECT_EQ(log.lines.back().text.rfind("lots Error:", 0), 0u) << log.lines.back().text;
    // The bad text stays until the amount is next written.
    EXPECT_EQ(LocalSave::GetString("Gold", ""), "lots");
}

TEST_F(LogicCurrencyMgr, FlyingCashIsCreditedPerIconAndRoundedEachTime) {
    currency.SetGold(0);
    // No fly effect is set, so each icon's share is credited within this call. Rounding after
    // every share can lose part of the total, here 1 of 10.
    currency.AddFlyCash({0, 0, 0}, 10, 3, CurrencyType::Cash, 1.0f);
    // 3.33 three times, rounded after each: 3, 6, 9.
    EXPECT_EQ(currency.Gold(), 9.0);
    currency.SetDiamond(0);
    currency.AddFlyCash({0, 0, 0}, 10, 4, CurrencyType::Diamond, 1.0f);
    // 2.5 each, rounded half to even after each: 2, 4, 6, 8.
    EXPECT_EQ(currency.Diamond(), 8.0);
}

TEST_F(LogicCurrencyMgr, NoIconsCreditNothing) {
    currency.SetGold(50);
    const auto& gold = Listen(SendType::GoldChange);
    // The share is the amount divided by the icon count, so a count of 0 must stop before any
    // credit or message.
    currency.AddFlyCash({0, 0, 0}, 10, 0, CurrencyType::Cash, 1.0f);
    EXPECT_EQ(currency.Gold(), 50.0);
    EXPECT_TRUE(gold.empty());
}

TEST_F(LogicCurrencyMgr, TheIconControllerGetsTheRequestAndCreditsOnArrival) {
    std::vector<CurrencyMgr::FlyRequest> requests;
    // Once an effect is set, AddFlyCash only hands over a request and the gold stays as it was
    // until arrive is called.
    currency.SetFlyEffect([&](const CurrencyMgr::FlyRequest& r) { requests.push_back(r); });
    currency.SetGold(0);
    currency.SetDiamond(0);
    currency.AddFlyCash({1, 2, 3}, 30, 3, CurrencyType::Cash, 0.5f);
    currency.AddFlyCash({0, 0, 0}, 8, 2, CurrencyType::Diamond, 1.0f);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(currency.Gold(), 0.0);

    const CurrencyMgr::FlyRequest& cash = requests[0];
    EXPECT_EQ(cash.icon, "coin_47");
    EXPECT_EQ(cash.type, CurrencyType::Cash);
    EXPECT_EQ(cash.count, 3);
    EXPECT_EQ(cash.size, 0.5f);
    EXPECT_EQ(cash.start, glm::vec3(1, 2, 3));
    EXPECT_EQ(cash.radius, 1.0f);
    EXPECT_FALSE(cash.lockTarget);
    EXPECT_EQ(cash.sortLayer, 5001);
    EXPECT_TRUE(cash.isCollect);
    // One call credits one icon's share, 30 / 3 = 10, and not the whole payment.
    cash.arrive();
    EXPECT_EQ(currency.Gold(), 10.0);

    EXPECT_EQ(requests[1].icon, "Diamond");
    // The same arrive is called once for each icon: 8 / 2 = 4, twice.
    requests[1].arrive();
    requests[1].arrive();
    EXPECT_EQ(currency.Diamond(), 8.0);
}

TEST_F(LogicCurrencyMgr, AnUnknownCurrencyFliesNothing) {
    bool flown = false;
    currency.SetFlyEffect([&](const CurrencyMgr::FlyRequest&) { flown = true; });
    // The cast makes a value that is neither cash nor diamonds, and it must be dropped before the
    // effect is reached.
    currency.AddFlyCash({0, 0, 0}, 10, 2, static_cast<CurrencyType>(7), 1.0f);
    EXPECT_FALSE(flown);
}

TEST_F(LogicCurrencyMgr, DiamondsOwedWhenTheGameEndedArePaidOnceAtTheNextBoot) {
    currency.SetDiamond(10);
    // Owing changes only the stored debt, 140 - 40 = 100. The balance stays at 10.
    currency.OweDiamond(140);
    currency.OweDiamond(-40);
    EXPECT_EQ(currency.Diamond(), 10.0);
    EXPECT_EQ(LocalSave::GetString("DiamondOwed", ""), "100");
    currency.Init();
    EXPECT_EQ(currency.Diamond(), 110.0);
    EXPECT_EQ(LocalSave::GetString("Diamond", ""), "110");
    // The first Init must also clear the debt it pays, or this second one would pay another 100.
    currency.Init();
    EXPECT_EQ(currency.Diamond(), 110.0);
    // Taking back more than is owed owes nothing.
    currency.OweDiamond(-5);
    // The debt stops at 0. A negative one would take diamonds away at the next boot.
    EXPECT_EQ(LocalSave::GetString("DiamondOwed", ""), "0");
}

TEST_F(LogicCurrencyMgr, FlyingDiamondsAreOwedUntilTheyLand) {
    currency.SetDiamond(0);
    std::function<void()> arrive;
    int count = 0;
    currency.SetFlyEffect([&](const CurrencyMgr::FlyRequest& request) {
        arrive = request.arrive;
        count = request.count;
    });
    currency.AddFlyCash({}, 140, 10, CurrencyType::Diamond, 1.0f);
    EXPECT_EQ(LocalSave::GetString("DiamondOwed", ""), "140");
    // Each icon carries 140 / 10 = 14. Four landings credit 56 and lower the debt by the same
    // amount to 84, so the two always sum to 140 here.
    for (int i = 0; i < 4; ++i) arrive();
    EXPECT_EQ(currency.Diamond(), 56.0);
    EXPECT_EQ(LocalSave::GetString("DiamondOwed", ""), "84");
    // The game ends with six icons in the air: the next boot pays them.
    currency.SetFlyEffect({});
    // Init adds the 84 still owed to the stored 56, which makes the full 140.
    currency.Init();
    EXPECT_EQ(currency.Diamond(), 140.0);
    EXPECT_EQ(count, 10);
}

} // namespace
