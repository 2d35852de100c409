// Small function objects built from the library for data-model tests: y = a(x) + b(x).
#pragma once

#include "Pellix/Math/CConstantFunction.h"
#include "Pellix/Math/TFunction.h"
#include "Pellix/Math/TFunctionsOperation.h"

#include <memory>

namespace PellixTest
{
// The sum owns clones of both terms.
inline std::unique_ptr<Pellix::Math::IFunction> MakeSum(const Pellix::Math::IFunction& a,
                                                         const Pellix::Math::IFunction& b)
{
	auto sum = std::make_unique<Pellix::Math::CFunctionsSum>(2, 1);
	sum->SetFunction(0, a.Clone());
	sum->SetFunction(1, b.Clone());
	return sum;
}

// y = 2x.
inline std::unique_ptr<Pellix::Math::IFunction> MakeDouble()
{
	return MakeSum(*Pellix::Math::GetIdentityFunction(), *Pellix::Math::GetIdentityFunction());
}

// y = x + c.
inline std::unique_ptr<Pellix::Math::IFunction> MakeShift(float c)
{
	return MakeSum(*Pellix::Math::GetIdentityFunction(), Pellix::Math::CConstantFunction(c));
}
} // namespace PellixTest
