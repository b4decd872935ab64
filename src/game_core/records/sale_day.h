#pragma once

namespace GameLoop {

// One sales day: a run of consecutive customer numbers, both ends inclusive.
struct SaleDay {
    int saleDay = 0;  // the day's number, from 1
    int totalCustomers = 0;
    int salesDayFirstCustomerNo = 0;
    int salesDayLastCustomerNo = 0;

    friend bool operator==(const SaleDay&, const SaleDay&) = default;
};

}  // namespace GameLoop
