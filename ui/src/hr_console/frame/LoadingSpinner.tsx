// The whole window while a tab's data loads: a spinning ring on the page background.
export function LoadingSpinner({ isDarkMode }: { isDarkMode: boolean }) {
  return (
    <main className={`hr-root hr-frame-spinner-screen ${isDarkMode ? '' : 'hr-light'}`} aria-busy="true">
      <div className="hr-spinner" role="status" aria-label="Loading" />
    </main>
  );
}
