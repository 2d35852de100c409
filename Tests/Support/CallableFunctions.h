// Curves and surfaces with known values for the tests of plots: y = f(x) or z = f(x, y) given as a
// callable, recording the arguments of every evaluation. Clones (curve and surface objects keep
// clones) share the callable and the record with the original.
#pragma once

#include "Pellix/Math/IBinaryFunction.h"
#include "Pellix/Math/IFunction.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace PellixTest
{

class CCallableFunction : public virtual Pellix::Math::IFunction
{
public:
	explicit CCallableFunction(std::function<float(float)> function)
	    : m_Shared(std::make_shared<SShared>(std::move(function)))
	{
	}

	// The x of every evaluation so far, in order.
	const std::vector<float>& GetArguments() const { return m_Shared->arguments; }
	void ClearArguments() const { m_Shared->arguments.clear(); }

	float Evaluate(float x) const override
	{
		m_Shared->arguments.push_back(x);
		return m_Shared->function(x);
	}
	Pellix::Math::IFunction* Clone() const override { return new CCallableFunction(*this); }
	bool Serialize(Pellix::Serialization::IWriteDataStream&) const override { return true; }
	bool DeSerialize(const Pellix::Serialization::IReadDataStream&) override { return true; }
	const char* GetClassID() const override { return nullptr; }

private:
	struct SShared
	{
		explicit SShared(std::function<float(float)> f) : function(std::move(f)) {}
		std::function<float(float)> function;
		std::vector<float> arguments;
	};

	std::shared_ptr<SShared> m_Shared;
};

class CCallableBinaryFunction : public virtual Pellix::Math::IBinaryFunction
{
public:
	explicit CCallableBinaryFunction(std::function<float(float, float)> function)
	    : m_Shared(std::make_shared<SShared>(std::move(function)))
	{
	}

	// Evaluations so far.
	long GetEvaluationCount() const { return m_Shared->evaluations; }
	void ClearEvaluationCount() const { m_Shared->evaluations = 0; }

	float Evaluate(float x, float y) const override
	{
		++m_Shared->evaluations;
		return m_Shared->function(x, y);
	}
	Pellix::Math::IBinaryFunction* Clone() const override { return new CCallableBinaryFunction(*this); }
	bool Serialize(Pellix::Serialization::IWriteDataStream&) const override { return true; }
	bool DeSerialize(const Pellix::Serialization::IReadDataStream&) override { return true; }
	const char* GetClassID() const override { return nullptr; }

private:
	struct SShared
	{
		explicit SShared(std::function<float(float, float)> f) : function(std::move(f)) {}
		std::function<float(float, float)> function;
		long evaluations = 0;
	};

	std::shared_ptr<SShared> m_Shared;
};

} // namespace PellixTest
