// The full-window screen shown while a remembered session is restored and checked.
export function LoadingScreen() {
  return (
    <main className="vz-loading" aria-busy="true">
      <div className="vz-spinner" aria-hidden="true" />
      <p>Loading secure workspace...</p>
    </main>
  );
}
