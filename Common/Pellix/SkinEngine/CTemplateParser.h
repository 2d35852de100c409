// The recorder of element trees: TEMPLATE definitions (with their inner-content place), REPEAT
// bodies and the content the parser records for collections. It keeps its trees by name.
#pragma once

#include "Pellix/Core/CCharString.h"
#include "Pellix/Core/IMessageLog.h"
#include "Pellix/SkinEngine/CTemplateNode.h"

#include <unordered_map>
#include <vector>

namespace Pellix
{
namespace SkinEngine
{

class CTemplateParser
{
public:
	// The map of recorded templates by name; it owns its templates while they are in it.
	class CTemplatesMap : public virtual IParsedTemplatesMap
	{
	public:
		CTemplatesMap();
		~CTemplatesMap() override;
		CTemplatesMap(const CTemplatesMap&) = delete;
		CTemplatesMap& operator=(const CTemplatesMap&) = delete;

		bool Serialize(Serialization::IWriteDataStream& stream) const override;
		// Adds the stored templates; a name already in the map keeps its template.
		bool DeSerialize(const Serialization::IReadDataStream& stream) override;
		IParsedTemplate* FindTemplate(const char* name) const override;
		IParsedTemplate* TakeTemplate(const char* name) override;

		CTemplateRootNode* Find(const char* name) const;
		// Takes ownership; false (and the node deleted) when the name is taken.
		bool Add(CTemplateRootNode* root);
		void DeleteAll();

	private:
		typedef std::unordered_map<const char*, CTemplateRootNode*, Containers::CNamedAttributes::CNameHash,
		                           CoreUtilities::CCharEquals>
		    TMap;
		// Keys point at the names of their own root nodes.
		TMap m_Map;
	};

	// Null names are stored as the empty text (no template element, no inner-content element).
	CTemplateParser(const char* templateElementName, const char* innerContentName, Core::IMessageLog* log);
	virtual ~CTemplateParser();
	CTemplateParser(const CTemplateParser&) = delete;
	CTemplateParser& operator=(const CTemplateParser&) = delete;

	// Starts the template named by "id"; the other attributes become its defaults.
	virtual bool BeginTemplate(const Containers::IConstNamedAttributes& attributes);
	// Closes the template being recorded; always true.
	virtual bool EndTemplate();
	virtual void AddElement(const char* name, const Containers::IConstNamedAttributes& attributes);
	// Closes the innermost open element; true when the name is the template element's.
	virtual bool EndElement(const char* name);
	virtual void CreateTemplate(const char* id, const Containers::IConstNamedAttributes& attributes);

	void Reset();
	// Forgets what is open (a file ended inside a body); the recorded templates stay.
	void CloseAll();
	IParsedTemplatesMap& GetRecordedData() { return m_Templates; }
	IParsedTemplate* FindTemplate(const char* name) const { return m_Templates.FindTemplate(name); }
	IParsedTemplate* TakeTemplate(const char* name) { return m_Templates.TakeTemplate(name); }

	// The number of open recorded elements, the template's root included.
	int GetOpenNodesCount() const { return static_cast<int>(m_OpenNodes.size()); }
	// How many elements named like the template element are open inside the body.
	int GetNestedCount() const { return m_NestedCount; }
	// True while elements nested too deeply to be recorded are being dropped.
	bool IsDropping() const { return m_DroppedDepth > 0; }

private:
	CTemplatesMap m_Templates;
	Core::IMessageLog* m_Log;
	std::vector<CTemplateNode*> m_OpenNodes;
	Core::CCharString m_TemplateElementName;
	Core::CCharString m_InnerContentName;
	bool m_InnerContentUsed;
	int m_NestedCount;
	// Elements nested deeper than a recorded tree may be are dropped with their ends; this counts
	// the dropped elements still open.
	int m_DroppedDepth;
};

} // namespace SkinEngine
} // namespace Pellix
