// The tabs' search field: the label "Search" over a text input.

export function SearchField({ value, onChange, placeholder }: { value: string; onChange: (text: string) => void; placeholder: string }) {
  return (
    <label className="hr-search">
      <span className="hr-label">Search</span>
      <input className="hr-input" type="search" placeholder={placeholder} value={value} onChange={(event) => onChange(event.target.value)} />
    </label>
  );
}
